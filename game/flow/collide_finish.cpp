#include "game/flow/collide_finish.hpp"

#include "engine/core/engine.hpp"
#include "engine/store/store.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/flow/Level.hpp"
#include "game/services/googleplayscript.hpp"
#include "game/services/manual_review.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

void collide_finish::start() { set_shown(*this, button_next, "button_next", false); }

void collide_finish::on_contact_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    auto& store = engine().store();
    for (const char* key : {"box1", "box2", "box3", "box4", "box5", "chkpoint", "medic_true"}) store.write_int(key, 0);
    // Finishing level N opens the level select's button N + 1 (up to level 6).
    const int finished = LVL_controller::scene_int;
    if (finished >= 1 && finished <= 5 && store.read_int("level_finish") < finished) {
        store.write_int("level_finish", finished);
        Level::level_finish = finished;
    }
    store.flush();
    set_shown(*this, button_next, "button_next", true);
    manual_review::for_review = true;
    googleplayscript::finish_lvl = true;
}

} // namespace game
