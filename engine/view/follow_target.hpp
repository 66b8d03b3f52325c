#pragma once

#include "engine/core/math.hpp"
#include "engine/core/script.hpp"

namespace engine {

// Keeps its object at a fixed offset from a target, eased, after all updates.
class FollowTarget final : public Script {
public:
    static void describe(TypeBuilder<FollowTarget>& type);

    Object* target = nullptr;
    Vec3 offset{0.0f, 2.5f, -14.0f};
    float smooth_time = 0.15f;
    // Looks at the target's point this far above its origin; no turning when 0.
    float look_height = 0.0f;
    // Off for a side view: the object keeps its own depth.
    bool follow_z = true;

    void start() override;
    void late_update() override;

private:
    Vec3 goal() const;
    Vec3 m_velocity{0.0f};
};

} // namespace engine
