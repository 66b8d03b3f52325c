#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// A drone's answer to the sword: a burst of coins, the chest's drone bonus,
// and the drone gone two seconds later.
class drone_script final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<drone_script>& type);

    engine::ObjectRef drone;
    engine::ObjectRef drone_coins;

    void start() override;
    void on_trigger_enter(engine::Object& other) override;

    engine::Routine delay_hilang(float float_delay);
};

} // namespace game
