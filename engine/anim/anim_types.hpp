#pragma once

namespace engine {
class Registry;
class Engine;
void register_anim_types(Registry& registry);
void install_animation(Engine& engine);
} // namespace engine
