/*
 * Fills the registry first, then builds an engine that keeps a pointer to it, with the asset
 * folder and seed, and installs the engine systems before handing over ownership.
 */
#include "game/game_types.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"

namespace game {

std::unique_ptr<engine::Engine> make_engine(engine::Registry& registry, const std::filesystem::path& asset_dir,
                                            std::uint32_t seed) {
    engine::register_all_types(registry);
    engine::Engine::Config config;
    config.asset_dir = asset_dir;
    config.registry = &registry;
    config.seed = seed;
    auto e = std::make_unique<engine::Engine>(config);
    engine::install_engine_systems(*e);
    return e;
}

} // namespace game
