#pragma once

#include "engine/core/scene.hpp"

#include <vector>

namespace engine {

class Animator;

// Runs every active animator of a scene once a frame, in the order they were
// made, after the frame's updates and routines.
class AnimationSystem final : public SceneSystem {
public:
    void add(Animator& animator);
    void remove(Animator& animator);
    void frame_step(float dt) override;

private:
    std::vector<Animator*> m_animators;
    bool m_dirty = false;
};

} // namespace engine
