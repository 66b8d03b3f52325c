#pragma once

#include "game/state/flag_registry.hpp"
#include "game/world/player_carrier.hpp"

namespace engine {
class Object;
}

namespace game {

// Carries the bear on the two flying rugs: the first flies out from the
// start end, the second back from the far end. A rug whose bear got off on
// the way flies back to the end it left, to be boarded again.
class parent_fly1 final : public PlayerCarrier {
public:
    static void describe(engine::TypeBuilder<parent_fly1>& type);

    // Shared game flags.
    static inline Flag<bool> player_ontrain{false};
    static inline Flag<bool> player_ontrain2{false};
    static inline Flag<bool> player_finishtrain{false};
    static inline Flag<bool> player_finishtrain2{false};

    parent_fly1() : PlayerCarrier(player_finishtrain) {}

    engine::Object* fly = nullptr;
    engine::Object* fly2 = nullptr;

    void start() override;
    void late_update() override;

private:
    DeckWatch m_deck1;
    DeckWatch m_deck2;
};

} // namespace game
