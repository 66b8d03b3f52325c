#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "fuzz/scene_input.hpp"
#include "game/game_types.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

// The scene loader with every engine and game type and the shipped prefabs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Registry registry;
    static const std::unique_ptr<engine::Engine> game = [] {
        auto e = game::make_engine(registry, BEARBLADE_ASSET_DIR);
        e->set_store(engine::Store::in_memory(e->log()));
        return e;
    }();
    fuzz::play_scene_bytes(*game, {reinterpret_cast<const char*>(data), size});
    game->log().clear();
    return 0;
}
