#include "app/replay.hpp"
#include "engine/core/engine.hpp"
#include "fuzz/game_engine.hpp"
#include "fuzz/script_input.hpp"
#include "game/state/game_flags.hpp"

#include <cstddef>
#include <cstdint>

// Replay files (--replay): their start lines set the scene, the saved keys and
// the clock the game reads its dates from, then their commands play. The scene
// is loaded only when the replay names another one than the last.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzz::game_engine(BEARBLADE_ASSET_DIR);
    InputScript script;
    std::string error;
    if (!fuzz::load_script_bytes({reinterpret_cast<const char*>(data), size}, script, error) || !script.replay_start())
        return 0;
    const ReplayStart& start = *script.replay_start();
    write_start_keys(game.store(), start);
    const ReplayClock clock(start, game.time());
    game.set_clock(&clock);
    if (!game.scene() || game.scene()->name() != start.scene) {
        game::reset_game_flags();
        game.load_scene_now(start.scene);
    }
    if (game.scene()) fuzz::play_script(game, script, 30);
    final_state(game);
    game.set_clock(nullptr);
    game.log().clear();
    return 0;
}
