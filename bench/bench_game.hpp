#pragma once

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "game/game_types.hpp"

#include <filesystem>
#include <memory>

namespace bench {

// The game's engine with an in-memory store, as a benchmark needs it.
struct Game {
    explicit Game(const std::filesystem::path& asset_dir = BEARBLADE_ASSET_DIR)
        : eng(game::make_engine(registry, asset_dir)) {
        eng->set_store(engine::Store::in_memory(eng->log()));
    }
    engine::Registry registry;
    std::unique_ptr<engine::Engine> eng;
};

} // namespace bench
