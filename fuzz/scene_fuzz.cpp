#include "engine/core/engine.hpp"
#include "fuzz/game_engine.hpp"
#include "fuzz/scene_input.hpp"

#include <cstddef>
#include <cstdint>

// The scene loader with every engine and game type and the shipped prefabs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzz::game_engine(BEARBLADE_ASSET_DIR);
    fuzz::play_scene_bytes(game, {reinterpret_cast<const char*>(data), size});
    game.log().clear();
    return 0;
}
