#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// A volume the character carries: the up control is offered while it is at
// the foot of stairs.
class collide_stair final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<collide_stair>& type);

    engine::ObjectRef button_up;

    void on_trigger_enter(engine::Object& other) override;
    void on_trigger_exit(engine::Object& other) override;
    void on_enable() override;
};

} // namespace game
