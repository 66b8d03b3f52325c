#pragma once

#include "engine/core/object_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class Object;
} // namespace engine

namespace game {

// A flat background layer that moves with the camera by a factor: 0 stands
// still, 1 moves along with it and so looks infinitely far away.
class bg_paralax final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<bg_paralax>& type);

    engine::ObjectRef cam;
    float parallaxeffect = 0.0f;
    // The layer's own place at start.
    float startpos = 0.0f;
    float startpos_y = 0.0f;

    void start() override;
    void fixed_update() override;
};

} // namespace game
