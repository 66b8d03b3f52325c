#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/object_ref.hpp"
#include "game/state/flag_registry.hpp"
#include "game/world/player_carrier.hpp"

namespace engine {
class Animator;
class Object;
} // namespace engine

namespace game {

// Carries the bear on one of two lifts. While a ride flag is up the bear is
// parented to that lift and its run trigger fired, every frame; the finish
// flag lowers both ride flags and lets the bear go. A lift left empty goes
// back down, so the bear can always board it again; coming down it waits
// while the bear stands under its deck.
class LIFT final : public PlayerCarrier {
public:
    static void describe(engine::TypeBuilder<LIFT>& type);

    // Shared game flags.
    static inline Flag<bool> player_onlift1{
        false,
        {"LIFT::player_onlift1",
         "Request: raised by Bears_hideunhide when the bear enters a \"lift1\" volume; LIFT carries the bear on "
         "lift 1 and lowers it when the ride ends."}};
    static inline Flag<bool> player_onlift2{
        false,
        {"LIFT::player_onlift2",
         "Request: raised by Bears_hideunhide when the bear enters a \"lift2\" volume; LIFT carries the bear on "
         "lift 2 and lowers it when the ride ends."}};
    static inline Flag<bool> finish_lift{
        false,
        {"LIFT::finish_lift",
         "Request: raised by LIFT_FINISH when the lift reaches its end; LIFT ends the ride and lowers it."}};

    LIFT() : PlayerCarrier(finish_lift) {}

    // Replaced at start by the controller that moves each lift: the lift's
    // own, or the one on this script's object that moves both.
    engine::ComponentRef<engine::Animator> A_lift1;
    engine::ComponentRef<engine::Animator> A_lift2;
    engine::ObjectRef lift1;
    engine::ObjectRef lift2;

    void start() override;
    void late_update() override;

private:
    DeckWatch m_deck1;
    DeckWatch m_deck2;
    Hold m_hold1;
    Hold m_hold2;
};

} // namespace game
