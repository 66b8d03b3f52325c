#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// The volume at the end of a lift ride: the bear reaching it ends the ride,
// once per scene.
class LIFT_FINISH final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<LIFT_FINISH>& type);

    engine::ObjectRef finish_lift;

    void on_trigger_enter(engine::Object& other) override;
};

} // namespace game
