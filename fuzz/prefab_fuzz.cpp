#include "engine/core/engine.hpp"
#include "fuzz/game_engine.hpp"
#include "fuzz/prefab_input.hpp"

#include <cstddef>
#include <cstdint>

// A prefab file with every engine and game type and the shipped prefabs beside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::PrefabFolder folder(BEARBLADE_ASSET_DIR);
    engine::Engine& game = fuzz::game_engine(folder.asset_dir());
    fuzz::play_prefab_bytes(game, folder, {reinterpret_cast<const char*>(data), size});
    game.log().clear();
    return 0;
}
