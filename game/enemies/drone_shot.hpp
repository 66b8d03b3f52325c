#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
}

namespace game {

// A drone's gun: a short-lived bullet pushed out of the spawn point every
// three seconds for as long as the drone is about.
class drone_shot final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<drone_shot>& type);

    static constexpr float k_interval = 3.0f;
    static constexpr float k_force = 6000.0f;
    static constexpr float k_bullet_life = 0.4f;

    engine::ObjectRef bullet_obj;
    engine::ObjectRef spawnpoint;

    void start() override;

    void shot_player();
    engine::Routine Mytimer();
};

} // namespace game
