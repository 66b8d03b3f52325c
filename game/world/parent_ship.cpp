/*
 * Moves the bear and the camera together on and off the ship, as the shared flags ask. Each late
 * update watches the deck first, then parents, then handles the finish, so a frame with both flags
 * up ends with the pair released.
 */
#include "game/world/parent_ship.hpp"

#include "engine/core/object.hpp"
#include "engine/scene/registry.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

const engine::TypeRegistration<parent_ship> registration("parent_ship");

void parent_ship::describe(engine::TypeBuilder<parent_ship>& type) {
    PlayerCarrier::describe(type);
    type.field("cam", &parent_ship::cam)
        .field("ship", &parent_ship::ship)
        .field("text_off", &parent_ship::text_off)
        .field("finish_void", &parent_ship::finish_void);
}

void parent_ship::start() {
    // A ride cut short by a death or a reload would carry the bear off in the next scene.
    player_onship = false;
    player_finishtrain = false;
}

void parent_ship::late_update() {
    if (switch_on) {
        if (!has_ref(*this, text_off)) return;
        text_off->set_active(false);
        switch_on = false;
    }
    // The result is not needed, as the ship is not sent back when empty; the call matters for
    // ending the ride of a bear that stepped off.
    m_watch_deck(player_onship, ship.get(), m_deck);
    if (player_onship) {
        if (!has_ref(*this, ship)) return;
        SetParent(ship.get());
    }
    if (player_finishtrain) {
        player_onship = false;
        if (!has_ref(*this, finish_void)) return;
        finish_void->set_active(true);
        DetachFromParent();
    }
}

// Both references are checked before either object moves, so the camera and the bear are not split
// between parents.
void parent_ship::SetParent(engine::Object* newParent) {
    if (!has_ref(*this, player) || !has_ref(*this, cam)) return;
    player->set_parent(newParent);
    cam->set_parent(newParent);
}

void parent_ship::DetachFromParent() {
    if (!has_ref(*this, player) || !has_ref(*this, cam)) return;
    player->set_parent(nullptr);
    cam->set_parent(nullptr);
    // This override replaces the base version, so it has to lower the finish flag itself.
    player_finishtrain = false;
}

} // namespace game
