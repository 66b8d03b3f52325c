#pragma once

#include "engine/core/scene.hpp"

#include <vector>

namespace engine {

class ParticleEmitter;

// Steps every shown emitter of a scene on each physics step, in the order
// they were made, and lists them for the renderer.
class ParticleSystem final : public SceneSystem {
public:
    void add(ParticleEmitter& emitter);
    void remove(ParticleEmitter& emitter);
    void fixed_step(float dt) override;
    // Null entries are emitters that left during a pass.
    const std::vector<ParticleEmitter*>& emitters() const { return m_emitters; }

private:
    std::vector<ParticleEmitter*> m_emitters;
    bool m_dirty = false;
};

} // namespace engine
