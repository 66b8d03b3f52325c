#include "engine/physics/physics_types.hpp"

namespace engine {
void register_physics_types(Registry&) {}
void install_physics(Engine&) {}
} // namespace engine
