#pragma once

#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "game/state/flag_registry.hpp"

namespace engine {
class Component;
class Object;
} // namespace engine

namespace game {

// What the follow cameras share.

// The camera's offset from the bear as the scene placed them, into `offset`.
// An unset reference is named once, here at start, and `offset` keeps its value.
void measure_offset(const engine::Component& camera_script, engine::Object* bear, engine::Object* cam,
                    engine::Vec3& offset);

// Sets a cut-away flag after a wait: a switch starts its cut-away one second
// after the press and ends it at three.
engine::Routine set_after(Flag<bool>& flag, bool value, int seconds);

} // namespace game
