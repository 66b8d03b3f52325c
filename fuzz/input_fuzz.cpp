#include "engine/core/engine.hpp"
#include "fuzz/game_engine.hpp"
#include "fuzz/script_input.hpp"
#include "game/state/game_flags.hpp"

#include <cstddef>
#include <cstdint>

// Input files (--input) played against the running game. The scene carries
// over from one input to the next, as it would through a long session, so a
// click that changes scene costs one load, not one per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzz::game_engine(BEARBLADE_ASSET_DIR);
    if (!game.scene()) {
        game::reset_game_flags();
        game.load_scene_now("MENU");
    }
    InputScript script;
    std::string error;
    if (fuzz::load_script_bytes({reinterpret_cast<const char*>(data), size}, script, error))
        fuzz::play_script(game, script, 30);
    game.log().clear();
    return 0;
}
