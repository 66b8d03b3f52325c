#pragma once

#include "engine/core/math.hpp"

namespace engine {
class Component;
class Object;
} // namespace engine

namespace game {

// What the follow cameras share. (Their timed cut-away flags stay member
// routines: a free coroutine here broke the fuzz build's compiler.)

// The camera's offset from the bear as the scene placed them, into `offset`.
// An unset reference is named once, here at start, and `offset` keeps its value.
void measure_offset(const engine::Component& camera_script, engine::Object* bear, engine::Object* cam,
                    engine::Vec3& offset);

} // namespace game
