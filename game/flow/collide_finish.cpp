/*
 * Records a finished level when the bear touches this object. It clears the saved state of the
 * run, raises the saved progress, writes it out in one flush, then shows the next button and
 * raises flags that other scripts hold.
 */
#include "game/flow/collide_finish.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/flow/LVL_controller.hpp"
#include "game/flow/Level.hpp"
#include "game/flow/level_numbers.hpp"
#include "game/player/player_audio.hpp"
#include "game/services/googleplayscript.hpp"
#include "game/services/manual_review.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<collide_finish> registration("collide_finish");

void collide_finish::describe(engine::TypeBuilder<collide_finish>& type) {
    type.field("button_next", &collide_finish::button_next);
}

void collide_finish::start() { set_shown(*this, button_next, false); }

void collide_finish::on_contact_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    auto& store = engine().store();
    // What belongs to this run of the level goes; lives, coins and the rug stay.
    for (const SavedKey<int>& box : keys::box) write(store, box, 0);
    write(store, keys::chkpoint, 0);
    write(store, keys::medic_true, 0);
    // Finishing level N opens the level select's button N + 1 (up to level 6).
    const int finished = LVL_controller::scene_int;
    // The count only rises: replaying level 2 with level_finish at 4 leaves it at 4. The static
    // copy follows the store.
    if (finished >= 1 && finished <= 5 && read(store, keys::level_finish) < finished) {
        write(store, keys::level_finish, finished);
        Level::level_finish = finished;
    }
    // Level 3 sets bit 2, so a saved 1 becomes 5; finishing it again changes nothing.
    if (finished >= 1 && finished <= k_level_count)
        write(store, keys::levels_done, read(store, keys::levels_done) | (1 << (finished - 1)));
    store.flush();
    set_shown(*this, button_next, true);
    manual_review::for_review = true;
    googleplayscript::finish_lvl = true;
    player_audio::on_victory = true;
}

} // namespace game
