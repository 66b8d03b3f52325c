#pragma once

#include "engine/core/script.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Object;
}

namespace game {

// Asks for a rating after each finished level, until the player has followed
// the rating link once.
class manual_review final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<manual_review>& type);

    // Raised by the level finish.
    static inline Flag<bool> for_review{false};
    // Raised once the rating link was followed.
    static inline Flag<bool> go_review{false};

    engine::Object* review = nullptr;
    int int_udh_review = 0;

    void awake() override;
    void start() override;
    void update() override;

    void check_pref();
};

} // namespace game
