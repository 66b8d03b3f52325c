#pragma once

#include "engine/core/component_ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class ParticleEmitter;
class Rigidbody;
} // namespace engine

namespace game {

// A puff of dust at the bear's feet when it comes down hard: a fall that
// stops within one physics step.
class landing_dust final : public engine::Script {
public:
    static void describe(engine::TypeBuilder<landing_dust>& type);

    // Falling faster than this (units a second) counts as a landing when it stops.
    static constexpr float k_landing_speed = 4.0f;

    engine::ComponentRef<engine::ParticleEmitter> dust;

    void start() override;
    void fixed_update() override;

private:
    engine::ComponentRef<engine::Rigidbody> m_body;
    float m_last_fall = 0.0f;
};

} // namespace game
