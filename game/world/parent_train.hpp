#pragma once

#include "engine/core/object_ref.hpp"
#include "game/state/flag_registry.hpp"
#include "game/world/player_carrier.hpp"

namespace engine {
class Object;
}

namespace game {

// Carries the bear on the train while its ride flag is up; a bear that
// steps off is let go, and the train goes on without it.
class parent_train final : public PlayerCarrier {
public:
    static void describe(engine::TypeBuilder<parent_train>& type);

    // Shared game flags.
    static inline Flag<bool> player_ontrain{
        false,
        {"parent_train::player_ontrain",
         "Request: raised by ride_volume when the bear boards the train; parent_train carries the bear and lowers "
         "it when the ride ends."}};
    static inline Flag<bool> player_finishtrain{
        false,
        {"parent_train::player_finishtrain",
         "Request: raised by ride_volume when the train's ride ends; parent_train lets the bear go and lowers it."}};
    static inline Flag<bool> switch_on{
        false, {"parent_train::switch_on", "Request to start the train; raised by no script; parent_train lowers it."}};

    parent_train() : PlayerCarrier(player_finishtrain) {}

    engine::ObjectRef train;

    void start() override;
    void late_update() override;

private:
    DeckWatch m_deck;
};

} // namespace game
