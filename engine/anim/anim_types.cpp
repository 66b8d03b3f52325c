#include "engine/anim/anim_types.hpp"

namespace engine {
void register_anim_types(Registry&) {}
void install_animation(Engine&) {}
} // namespace engine
