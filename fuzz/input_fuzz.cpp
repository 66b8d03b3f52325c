#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "fuzz/script_input.hpp"
#include "game/game_types.hpp"
#include "game/state/game_flags.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>

// Input files (--input) played against the running game. The scene carries
// over from one input to the next, as it would through a long session, so a
// click that changes scene costs one load, not one per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Registry registry;
    static const std::unique_ptr<engine::Engine> game = [] {
        auto e = game::make_engine(registry, BEARBLADE_ASSET_DIR);
        e->set_store(engine::Store::in_memory(e->log()));
        return e;
    }();
    if (!game->scene()) {
        game::reset_game_flags();
        game->load_scene_now("MENU");
    }
    InputScript script;
    std::string error;
    if (fuzz::load_script_bytes({reinterpret_cast<const char*>(data), size}, script, error))
        fuzz::play_script(*game, script, 30);
    game->log().clear();
    return 0;
}
