#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// Keeps a gun level and its barrel (its own -x axis) on a target point.
class gun_lookup final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<gun_lookup>& type);

    engine::ObjectRef look_at;

    void update() override;
};

} // namespace game
