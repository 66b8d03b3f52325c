#include "engine/fx/particle_system.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"
#include "engine/fx/particle_emitter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void ParticleSystem::add(ParticleEmitter& emitter) { m_emitters.push_back(&emitter); }

void ParticleSystem::remove(ParticleEmitter& emitter) {
    // A scene going away takes the list with it; looking through it for each
    // emitter made a long level's teardown grow with the square of them.
    if (m_scene.tearing_down()) return;
    // Cleared, not erased: an emitter may go while the list is being walked.
    std::replace(m_emitters.begin(), m_emitters.end(), &emitter, static_cast<ParticleEmitter*>(nullptr));
    m_dirty = true;
}

namespace {

// What the main camera can show, on a screen of its aspect.
class Sight {
public:
    // Without a camera there is no view to be out of.
    Sight() = default;
    explicit Sight(const Camera& camera) :
        m_anywhere(false),
        m_eye(camera.object().transform().position()),
        m_to_camera(glm::inverse(camera.object().transform().rotation())),
        m_tan_up(std::tan(glm::radians(std::clamp(camera.field_of_view, 1.0f, 179.0f)) * 0.5f)),
        m_tan_side(m_tan_up * std::max(camera.aspect, 0.0f)),
        m_slant_up(std::sqrt(1.0f + m_tan_up * m_tan_up)),
        m_slant_side(std::sqrt(1.0f + m_tan_side * m_tan_side)) {}

    // Whether a particle within `reach` of `at` may show: a sphere against
    // each side of the view.
    bool may_show(const Vec3& at, float reach) const {
        if (m_anywhere || !(reach < std::numeric_limits<float>::max())) return true;
        // The camera looks along its +z, with +x to the right.
        const Vec3 p = m_to_camera * (at - m_eye);
        return p.z > -reach && std::abs(p.y) <= p.z * m_tan_up + reach * m_slant_up &&
               std::abs(p.x) <= p.z * m_tan_side + reach * m_slant_side;
    }

private:
    bool m_anywhere = true;
    Vec3 m_eye{0.0f};
    Quat m_to_camera{1.0f, 0.0f, 0.0f, 0.0f};
    float m_tan_up = 0.0f, m_tan_side = 0.0f, m_slant_up = 0.0f, m_slant_side = 0.0f;
};

} // namespace

void ParticleSystem::fixed_step(float dt) {
    const Camera* camera = m_scene.main_camera();
    const Sight sight = camera ? Sight(*camera) : Sight();
    for (ParticleEmitter* e : m_emitters) {
        if (!e || !e->active_and_enabled()) continue;
        if (e->at_rest() && !sight.may_show(e->origin(), e->reach()))
            e->miss_step();
        else
            e->step(dt);
    }
    if (m_dirty) {
        std::erase(m_emitters, nullptr);
        m_dirty = false;
    }
}

} // namespace engine
