#include "engine/view/view_types.hpp"

namespace engine {
void register_view_types(Registry&) {}
} // namespace engine
