/*
 * Ends a rug ride when the player enters the trigger: it signals parent_fly1, saves the rug's new
 * end and shows the matching object. start restores the same view from the save, so both routes
 * finish in m_show_rug_at_its_end.
 */
#include "game/world/FR_script.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"
#include "game/world/parent_fly1.hpp"

namespace game {

const engine::TypeRegistration<FR_script> registration("FR_script");

void FR_script::describe(engine::TypeBuilder<FR_script>& type) {
    type.field("FR_awal", &FR_script::FR_awal).field("FR_balik", &FR_script::FR_balik);
}

void FR_script::start() {
    int_flyrug = load_or_create(engine().store(), keys::flyrug);
    m_show_rug_at_its_end();
}

void FR_script::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag("Player")) return;
    auto& store = engine().store();
    // The direction decides both the signal and the save: true stores 1, which shows FR_balik, and
    // false stores 0, which shows FR_awal.
    if (awal) {
        parent_fly1::player_finishtrain = true;
        write(store, keys::flyrug, 1);
    } else {
        parent_fly1::player_finishtrain2 = true;
        write(store, keys::flyrug, 0);
    }
    // Flushed at once so the new end lasts if the game closes right after the ride.
    store.flush();
    int_flyrug = read(store, keys::flyrug);
    m_show_rug_at_its_end();
}

void FR_script::m_show_rug_at_its_end() {
    // Any other stored value leaves both as the scene set them.
    if (int_flyrug != 0 && int_flyrug != 1) return;
    const bool at_start = int_flyrug == 0;
    set_shown(*this, FR_awal, at_start);
    set_shown(*this, FR_balik, !at_start);
}

} // namespace game
