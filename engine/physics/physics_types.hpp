/*
 * Declares the two calls that plug physics into an engine.
 */
#pragma once

namespace engine {
class Registry;
class Engine;
void register_physics_types(Registry& registry);
void install_physics(Engine& engine);
} // namespace engine
