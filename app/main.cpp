#include "app/headless_run.hpp"
#include "app/options.hpp"
#include "app/platform.hpp"
#include "app/windowed_run.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "game/game_types.hpp"

#include <cstdio>

int main(int argc, char** argv) {
    RunOptions options;
    bool help = false;
    std::string error;
    if (!parse_options(argc, argv, options, help, error)) {
        std::fprintf(stderr, "bearblade: %s\n\n%s", error.c_str(), usage_text().c_str());
        return 2;
    }
    if (help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }

    engine::Registry registry;
    auto game_engine = game::make_engine(
        registry, options.asset_dir.empty() ? std::filesystem::path(BEARBLADE_ASSET_DIR) : std::filesystem::path(options.asset_dir),
        options.seed);
    engine::Engine& engine = *game_engine;
    engine.log().set_echo(true);

    const std::filesystem::path data_dir = options.data_dir.empty() ? engine::default_data_dir() : std::filesystem::path(options.data_dir);
    auto store = engine::Store::open(data_dir, engine.log(), &error);
    if (!store) {
        std::fprintf(stderr, "bearblade: cannot keep saved progress in %s: %s\n", data_dir.c_str(), error.c_str());
        return 1;
    }
    engine.set_store(std::move(store));
    use_platform_services(engine, options, data_dir);

    if (!engine.load_scene_now(options.scene)) return 1;
    return options.headless ? run_headless(options, engine) : run_windowed(options, engine);
}
