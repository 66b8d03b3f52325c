#pragma once

#include "engine/core/object_ref.hpp"
#include "game/state/flag_registry.hpp"
#include "game/world/follow_camera.hpp"

#include <array>

namespace engine {
class Object;
} // namespace engine

namespace game {

// The level's main camera: follows the bear from the offset it was placed at,
// and during a cut-away glides to the viewpoint of the gate pressed last and
// turns toward it. Meant to sit on the camera it moves.
class Camera_follow_dumper final : public FollowCamera {
public:
    static void describe(engine::TypeBuilder<Camera_follow_dumper>& type);

    static inline Flag<int> gate{
        0,
        {"Camera_follow_dumper::gate",
         "Set by Switch_coll to the number (1 to 5) of the gate whose switch was pressed last; the main camera's "
         "cut-away looks at that gate."}};
    static inline Flag<bool> change_cam{
        false,
        {"Camera_follow_dumper::change_cam",
         "Up during the main camera's cut-away to a gate: raised and lowered by its own routines and those of "
         "Switch_coll; lowered when the camera starts."}};

    Camera_follow_dumper() : FollowCamera(change_cam) {}

    engine::ObjectRef Target_gate2;
    engine::ObjectRef Target_gate3;
    engine::ObjectRef Target_gate4;
    engine::ObjectRef Target_gate5;

    void late_update() override;

private:
    void m_follow_bear(float dt);
    void m_cut_away(float dt);
    engine::Object* m_viewpoint(int number);

    engine::ObjectRef Target_temp;
    bool rotasi = false;
    std::array<bool, 5> m_warned_viewpoint{};
};

} // namespace game
