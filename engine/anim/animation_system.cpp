#include "engine/anim/animation_system.hpp"

#include "engine/anim/animator.hpp"

#include <algorithm>

namespace engine {

void AnimationSystem::add(Animator& animator) { m_animators.push_back(&animator); }

void AnimationSystem::remove(Animator& animator) {
    // Cleared, not erased: an animator may go while the list is being walked.
    std::replace(m_animators.begin(), m_animators.end(), &animator, static_cast<Animator*>(nullptr));
    m_dirty = true;
}

void AnimationSystem::frame_step(float dt) {
    // Animators made by a root-motion handler start next frame.
    const std::size_t n = m_animators.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = m_animators[i];
        if (a && a->active_and_enabled()) a->update(dt);
    }
    if (m_dirty) {
        std::erase(m_animators, nullptr);
        m_dirty = false;
    }
}

} // namespace engine
