#pragma once

#include "engine/core/object_ref.hpp"
#include "game/state/flag_registry.hpp"
#include "game/world/player_carrier.hpp"

namespace engine {
class Object;
}

namespace game {

// Carries the bear and the camera on the ship while its ride flag is up; a
// bear that steps off is let go, the camera with it.
class parent_ship final : public PlayerCarrier {
public:
    static void describe(engine::TypeBuilder<parent_ship>& type);

    // Shared game flags.
    static inline Flag<bool> player_onship{
        false,
        {"parent_ship::player_onship",
         "Request: raised by ride_volume when the bear boards the ship; parent_ship carries the bear and lowers "
         "it when the ride ends."}};
    static inline Flag<bool> player_finishtrain{
        false,
        {"parent_ship::player_finishtrain",
         "Request: raised by ride_volume when the ship's ride ends; parent_ship lets the bear go and lowers it."}};
    static inline Flag<bool> switch_on{
        false, {"parent_ship::switch_on", "Request to start the ship; raised by no script; parent_ship lowers it."}};

    parent_ship() : PlayerCarrier(player_finishtrain) {}

    engine::ObjectRef cam;
    engine::ObjectRef ship;
    engine::ObjectRef text_off;
    engine::ObjectRef finish_void;

    void start() override;
    void late_update() override;

    void SetParent(engine::Object* newParent) override;
    void DetachFromParent() override;

private:
    DeckWatch m_deck;
};

} // namespace game
