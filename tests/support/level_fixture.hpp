#pragma once

#include "engine/core/math.hpp"

#include <string>

namespace test {

class Harness;

// A small level built from the game's prefabs: the level controller, the HUD,
// a camera rig, a floor along x, the bear ("Player", with a "dummy" camera
// target 2 units up and the ragdoll switch) standing at the origin, and its
// ragdoll. `extra` is a comma-separated list of further object definitions.
std::string level_fixture(const std::string& extra = "");

// Puts the bear at `p`, as a fall or a walk would; the next physics step
// reports what it now touches.
void move_bear(Harness& h, const engine::Vec3& p);

} // namespace test
