/*
 * Builds the scene text as JSON with the caller's objects spliced into its list, and moves the
 * bear in a running harness.
 */
#include "tests/support/level_fixture.hpp"

#include "tests/support/harness.hpp"

namespace test {

std::string level_fixture(const std::string& extra) {
    std::string scene = R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -14], "components": [{"type": "Camera"}]},
        {"name": "LVL_controller", "components": [{"type": "LVL_controller"}]},
        {"name": "HUD", "prefab": "level_hud"},
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 4]}]},
        {"name": "Player", "tag": "Player", "components": [
            {"type": "Rigidbody", "freeze_rotation_x": true, "freeze_rotation_y": true, "freeze_rotation_z": true},
            {"type": "CapsuleCollider", "center": [0, 1, 0], "height": 2, "radius": 0.4},
            {"type": "Bears_hideunhide", "bears_real": "/Player", "bears_RAGDOLL": "/Bear_RAGDOLL"}],
         "children": [{"name": "dummy", "position": [0, 2, 0]}]},
        {"name": "Bear_RAGDOLL", "prefab": "bear_ragdoll"})";
    // The raw string leaves the list open after the ragdoll; the comma goes in with extra, since
    // JSON allows none before the closing bracket.
    if (!extra.empty()) scene += ",\n" + extra;
    scene += "\n]}";
    return scene;
}

// Sets the transform alone and runs no step, so the caller has to step the harness before checking
// contacts.
void move_bear(Harness& h, const engine::Vec3& p) { h.object("Player").transform().set_position(p); }

} // namespace test
