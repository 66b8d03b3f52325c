#pragma once

#include "engine/core/scene.hpp"

#include <vector>

namespace engine {

class ParticleEmitter;

// Steps every shown emitter of a scene on each physics step, in the order
// they were made, and lists them for the renderer. An emitter at rest whose
// particles cannot reach the main camera's view misses its steps until it
// can (a long level's torches cost nothing far behind the player).
class ParticleSystem final : public SceneSystem {
public:
    explicit ParticleSystem(const Scene& scene) : m_scene(scene) {}
    void add(ParticleEmitter& emitter);
    void remove(ParticleEmitter& emitter);
    void fixed_step(float dt) override;
    // Null entries are emitters that left during a pass.
    const std::vector<ParticleEmitter*>& emitters() const { return m_emitters; }

private:
    const Scene& m_scene;
    std::vector<ParticleEmitter*> m_emitters;
    bool m_dirty = false;
};

} // namespace engine
