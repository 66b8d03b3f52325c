#include "app/headless_run.hpp"
#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/overview.hpp"
#include "app/platform.hpp"
#include "app/recorder.hpp"
#include "app/replay.hpp"
#include "app/windowed_run.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/window/error_box.hpp"
#include "game/game_types.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The fresh install a replay plays in, removed when the run ends.
struct FreshDataDir {
    std::filesystem::path path;
    FreshDataDir(const FreshDataDir&) = delete;
    FreshDataDir& operator=(const FreshDataDir&) = delete;
    explicit FreshDataDir(std::string& error) {
        std::string name = (std::filesystem::temp_directory_path() / "bearblade-replay-XXXXXX").string();
        if (mkdtemp(name.data())) path = name;
        else error = "cannot make a folder for the replay's saved progress in " +
                     std::filesystem::temp_directory_path().string();
    }
    ~FreshDataDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

} // namespace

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

    InputScript script;
    const std::string& script_file = options.replay_file.empty() ? options.input_file : options.replay_file;
    if (!script_file.empty() && !script.load(script_file, error)) {
        std::fprintf(stderr, "bearblade: %s\n", error.c_str());
        return 2;
    }
    const bool replaying = !options.replay_file.empty();
    std::optional<FreshDataDir> fresh;
    if (replaying) {
        if (!script.replay_start()) {
            std::fprintf(stderr, "bearblade: %s: not a replay (its first command is not \"replay 1\")\n",
                         options.replay_file.c_str());
            return 2;
        }
        options.scene = script.replay_start()->scene;
        options.seed = script.replay_start()->seed;
        fresh.emplace(error);
        if (fresh->path.empty()) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 1;
        }
        options.data_dir = fresh->path.string();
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
        const std::string message = "cannot keep saved progress in " + data_dir.string() + ": " + error;
        std::fprintf(stderr, "bearblade: %s\n", message.c_str());
        if (!options.headless && options.overview.empty()) engine::show_error_box("Bearblade", message);
        return 1;
    }
    engine.set_store(std::move(store));
    engine.use_settings_file(data_dir / "settings.json");
    use_platform_services(engine, options, data_dir);

    // Recordings and replays read the date from a clock of their own, so a
    // replay meets the same days as its recording.
    std::optional<ReplayClock> clock;
    std::optional<Recorder> recorder;
    if (replaying) {
        write_start_keys(engine.store(), *script.replay_start());
        clock.emplace(*script.replay_start(), engine.time());
    } else if (!options.record_file.empty()) {
        const ReplayStart start = start_of_recording(engine, options.scene, options.seed);
        recorder.emplace();
        if (!recorder->open(options.record_file, start, error)) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 2;
        }
        script.set_recorder(&*recorder);
        clock.emplace(start, engine.time());
    }
    if (clock) engine.set_clock(&*clock);

    const int status = !engine.load_scene_now(options.scene) ? 1
                       : !options.overview.empty() ? run_overview(options, engine)
                       : options.headless ? run_headless(options, engine, script)
                                          : run_windowed(options, engine, script, recorder ? &*recorder : nullptr);
    engine.input().set_recorder(nullptr);
    engine.set_clock(nullptr);
    const bool written = !recorder || recorder->close(error);
    if (!written) std::fprintf(stderr, "bearblade: %s\n", error.c_str());
    if (replaying || recorder) std::fputs(final_state(engine).c_str(), stdout);
    return written ? status : 1;
}
