#pragma once

#include "game/state/flag_registry.hpp"
#include "game/world/follow_camera.hpp"

namespace game {

// A second follow camera that keeps the bear in its sights, with one gate
// viewpoint for its own cut-away. Meant to sit on the camera it moves.
class Cameramid_follow_dumper final : public FollowCamera {
public:
    static inline Flag<bool> change_cam{
        false,
        {"Cameramid_follow_dumper::change_cam",
         "Up during the second camera's cut-away: raised and lowered by its own routines; lowered when the camera "
         "starts."}};

    Cameramid_follow_dumper() : FollowCamera(change_cam) {}

    void late_update() override;
};

} // namespace game
