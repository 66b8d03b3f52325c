/*
 * Declares the call that registers the view components by name.
 */
#pragma once

namespace engine {
class Registry;
void register_view_types(Registry& registry);
} // namespace engine
