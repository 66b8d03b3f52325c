#include "game/world/follow_camera.hpp"

#include "engine/core/object.hpp"
#include "game/state/scene_ref.hpp"

namespace game {

void measure_offset(const engine::Component& camera_script, engine::Object* bear, engine::Object* cam,
                    engine::Vec3& offset) {
    const bool has_bear = has_ref(camera_script, bear, "Target_bears_real");
    const bool has_cam = has_ref(camera_script, cam, "camTransform");
    if (has_bear && has_cam) offset = cam->transform().position() - bear->transform().position();
}

} // namespace game
