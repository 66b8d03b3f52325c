#include "game/state/links.hpp"

#include "engine/core/engine.hpp"
#include "engine/services/platform_services.hpp"

namespace game {

std::string Links::web_site_of(engine::Engine& engine) {
    std::string site = engine.services().site_override();
    if (site.empty()) return web_site;
    // Paths are added with their own slash.
    while (site.ends_with('/')) site.pop_back();
    return site;
}

} // namespace game
