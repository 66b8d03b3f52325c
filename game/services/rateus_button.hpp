#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The menu's rating button, offered only to a player who has come back for
// the rewards often enough.
class rateus_button final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<rateus_button>& type);

    // The value of "exit" that shows the button: the top of the claim
    // counter, which it keeps from then on.
    static constexpr int k_exit_for_rating = 6;

    engine::ObjectRef button_rate;
    int count_exit = 0;

    void start() override;
};

} // namespace game
