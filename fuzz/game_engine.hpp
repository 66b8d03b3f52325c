#pragma once

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "game/game_types.hpp"

#include <filesystem>
#include <memory>

namespace fuzz {

// The game's engine on an in-memory store, made at the first call and kept
// for the whole run: each target plays from one asset folder.
inline engine::Engine& game_engine(const std::filesystem::path& asset_dir) {
    static engine::Registry registry;
    static const std::unique_ptr<engine::Engine> game = [&] {
        auto e = game::make_engine(registry, asset_dir);
        e->set_store(engine::Store::in_memory(e->log()));
        return e;
    }();
    return *game;
}

} // namespace fuzz
