#pragma once

namespace engine {
class Object;
}

namespace game {

// Bullets and trap weapons are trigger volumes, so that a hit costs the bear
// a life without shoving it: for them a touch is entering something solid.
// Passing through another volume (a fire zone, a checkpoint) is no touch.
bool touches_solid(const engine::Object& other);

} // namespace game
