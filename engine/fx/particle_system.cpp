#include "engine/fx/particle_system.hpp"

#include "engine/fx/particle_emitter.hpp"

#include <algorithm>

namespace engine {

void ParticleSystem::add(ParticleEmitter& emitter) { m_emitters.push_back(&emitter); }

void ParticleSystem::remove(ParticleEmitter& emitter) {
    // Cleared, not erased: an emitter may go while the list is being walked.
    std::replace(m_emitters.begin(), m_emitters.end(), &emitter, static_cast<ParticleEmitter*>(nullptr));
    m_dirty = true;
}

void ParticleSystem::fixed_step(float dt) {
    for (ParticleEmitter* e : m_emitters)
        if (e && e->active_and_enabled()) e->step(dt);
    if (m_dirty) {
        std::erase(m_emitters, nullptr);
        m_dirty = false;
    }
}

} // namespace engine
