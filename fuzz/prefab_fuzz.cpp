#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "fuzz/prefab_input.hpp"
#include "game/game_types.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

// A prefab file with every engine and game type and the shipped prefabs beside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::PrefabFolder folder(BEARBLADE_ASSET_DIR);
    static engine::Registry registry;
    static const std::unique_ptr<engine::Engine> game = [] {
        auto e = game::make_engine(registry, folder.asset_dir());
        e->set_store(engine::Store::in_memory(e->log()));
        return e;
    }();
    fuzz::play_prefab_bytes(*game, folder, {reinterpret_cast<const char*>(data), size});
    game->log().clear();
    return 0;
}
