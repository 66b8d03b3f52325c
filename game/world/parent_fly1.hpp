#pragma once

#include "engine/core/object_ref.hpp"
#include "game/state/flag_registry.hpp"
#include "game/world/player_carrier.hpp"

namespace engine {
class Object;
}

namespace game {

// Carries the bear on the two flying rugs: the first flies out from the
// start end, the second back from the far end. A rug whose bear got off on
// the way flies back to the end it left, to be boarded again, and waits
// over a bear standing where it comes down.
class parent_fly1 final : public PlayerCarrier {
public:
    static void describe(engine::TypeBuilder<parent_fly1>& type);

    // Shared game flags.
    static inline Flag<bool> player_ontrain{
        false,
        {"parent_fly1::player_ontrain",
         "Request: raised by Bears_hideunhide when a ride starts on the first rug; parent_fly1 carries the bear "
         "and lowers it."}};
    static inline Flag<bool> player_ontrain2{
        false,
        {"parent_fly1::player_ontrain2",
         "Request: raised by Bears_hideunhide when a ride starts on the second rug; parent_fly1 carries the bear "
         "and lowers it."}};
    static inline Flag<bool> player_finishtrain{
        false,
        {"parent_fly1::player_finishtrain",
         "Request: raised by FR_script when a ride on the first rug ends; parent_fly1 lets the bear go and lowers "
         "it."}};
    static inline Flag<bool> player_finishtrain2{
        false,
        {"parent_fly1::player_finishtrain2",
         "Request: raised by FR_script when a ride on the second rug ends; parent_fly1 lets the bear go and "
         "lowers it."}};

    parent_fly1() : PlayerCarrier(player_finishtrain) {}

    engine::ObjectRef fly;
    engine::ObjectRef fly2;

    void start() override;
    void late_update() override;

private:
    DeckWatch m_deck1;
    DeckWatch m_deck2;
    Hold m_hold1;
    Hold m_hold2;
};

} // namespace game
