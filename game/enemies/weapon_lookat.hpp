#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// Keeps its object turned toward a target.
class weapon_lookat final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<weapon_lookat>& type);

    engine::ObjectRef target;

    void update() override;
};

} // namespace game
