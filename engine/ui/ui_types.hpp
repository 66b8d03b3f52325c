/*
 * Declares the function that adds the interface types to a registry.
 */
#pragma once

namespace engine {
class Registry;
void register_ui_types(Registry& registry);
} // namespace engine
