#pragma once

namespace engine {
class Registry;
class Engine;
void register_anim_types(Registry& registry);
// Gives every scene the engine loads its animation system.
void install_animation(Engine& engine);
} // namespace engine
