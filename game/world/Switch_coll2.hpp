#pragma once

#include "game/world/switch_volume.hpp"

namespace game {

// A switch volume that only shows its button while the bear stands in it.
class Switch_coll2 final : public SwitchVolume {};

} // namespace game
