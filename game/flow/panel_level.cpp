/*
 * Keeps the two covers in step with the saved purchases. start loads both keys into the shared
 * mirrors and sets the covers from them; after that update polls the request flags, and a raised
 * one is answered through m_open and then lowered.
 */
#include "game/flow/panel_level.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/saved_keys.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<panel_level> registration("panel_level");

void panel_level::describe(engine::TypeBuilder<panel_level>& type) {
    type.field("pan1", &panel_level::pan1).field("pan2", &panel_level::pan2);
}

void panel_level::start() {
    int_panel1 = m_load(keys::panel1);
    int_panel2 = m_load(keys::panel2);
    check_panel();
}

int panel_level::m_load(const SavedKey<int>& key) {
    auto& store = engine().store();
    // Asked before load_or_create, which can itself put the key into the store.
    check_saving = exists(store, key);
    return load_or_create(store, key);
}

void panel_level::check_panel() {
    m_cover(pan1, int_panel1);
    m_cover(pan2, int_panel2);
}

void panel_level::m_cover(const engine::ObjectRef& cover, int bought) {
    // Values other than 0 and 1 leave the cover as the scene set it.
    if (bought == 0) set_shown(*this, cover, true);
    if (bought == 1) set_shown(*this, cover, false);
}

void panel_level::update() {
    if (pan1_beli) {
        int_panel1 = m_open(pan1, keys::panel1);
        pan1_beli = false;
    }
    if (pan2_beli) {
        int_panel2 = m_open(pan2, keys::panel2);
        pan2_beli = false;
    }
}

int panel_level::m_open(const engine::ObjectRef& cover, const SavedKey<int>& key) {
    set_shown(*this, cover, false);
    auto& store = engine().store();
    write(store, key, 1);
    // Flushed at once so the purchase does not wait for a later save; the mirror then takes the
    // value read back from the store.
    store.flush();
    return read(store, key);
}

} // namespace game
