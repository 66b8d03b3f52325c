/*
 * Turns the command line into one run of the game and its exit status. run() parses the options,
 * hands exploring off at once, loads the input or replay file, settles the data and asset folders,
 * then fills a Session with the engine, its store and, for a recording or replay, a clock. From
 * the first scene load on, every way out is given end_session, which closes the recording and
 * syncs the store. Failures before that point print a message on stderr and return 1 or 2
 * directly.
 */
#include "app/explorer.hpp"
#include "app/headless_run.hpp"
#include "app/input_script.hpp"
#include "app/options.hpp"
#include "app/overview.hpp"
#include "app/platform.hpp"
#include "app/recorder.hpp"
#include "app/replay.hpp"
#include "app/stop_signal.hpp"
#include "app/windowed_run.hpp"
#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/store/store.hpp"
#include "engine/window/error_box.hpp"
#include "game/game_types.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The fresh install a replay plays in, removed when the run ends.
struct FreshDataDir {
    // Stays empty when no folder could be made: run() tests that to stop, and the destructor then
    // removes nothing.
    fs::path path;
    // Two owners of one path would each remove the folder, the first while the other may still be
    // playing in it.
    FreshDataDir(const FreshDataDir&) = delete;
    FreshDataDir& operator=(const FreshDataDir&) = delete;
    explicit FreshDataDir(std::string& error) {
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        if (ec) {
            const char* tmpdir = std::getenv("TMPDIR");
            error = "no folder for temporary files: " +
                    (tmpdir ? "TMPDIR is \"" + std::string(tmpdir) + "\", which is not a folder; set TMPDIR to one"
                            : ec.message());
            return;
        }
        // mkdtemp writes the real name over the six X's in place, so it needs a writable string;
        // path takes the name only once the folder exists.
        std::string name = (temp / "bearblade-replay-XXXXXX").string();
        if (mkdtemp(name.data()))
            path = name;
        else
            error = "cannot make a folder for the replay's saved progress in " + temp.string();
    }
    ~FreshDataDir() {
        // The overload with an error code keeps a file system error from throwing out of the
        // destructor.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// Whether `inner` is `outer` or lies inside it, both already made absolute
// (an empty `outer`, a folder that could not be made so, holds nothing).
bool within(const fs::path& inner, const fs::path& outer) {
    if (outer.empty()) return false;
    // Compares part by part, not letter by letter: /data/save holds /data/save/a.txt but not
    // /data/save2. rest is the first part of outer that inner does not match, so reaching the end
    // means the whole of outer leads inner. /data/save/ stops at its last, empty part and still
    // counts.
    const auto rest = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first;
    // A folder given with a trailing slash ends in one empty part.
    return rest == outer.end() || (std::next(rest) == outer.end() && rest->empty());
}

// Why the recording may not be written where it was asked to go: a file the
// run reads, or the data folder, whose saved progress and settings it would
// overwrite. Empty when the place is fine.
std::string record_clash(const RunOptions& options, const fs::path& data_dir, const fs::path& asset_dir) {
    std::error_code ec;
    // The recording usually does not exist yet, so plain canonical would fail. This resolves the
    // links in whatever part of the path exists, and a link into the data folder still counts as
    // inside it.
    const fs::path record = fs::weakly_canonical(options.record_file, ec);
    if (ec) return "--record " + options.record_file + ": " + ec.message();
    auto same_file = [&](const std::string& other) {
        std::error_code e;
        // Equal paths catch a file that is not there yet, while equivalent catches a second name
        // for an existing one, such as a hard link. An error in either counts as no match, and so
        // does an empty name, when no --input was given.
        return !other.empty() && (fs::weakly_canonical(other, e) == record || fs::equivalent(other, record, e));
    };
    if (within(record, fs::weakly_canonical(data_dir, ec)))
        return "--record " + options.record_file + " is inside the data folder " + data_dir.string() +
               ", whose saved progress and settings it could overwrite: record somewhere else";
    if (within(record, fs::weakly_canonical(asset_dir, ec)))
        return "--record " + options.record_file + " is inside the game's assets " + asset_dir.string() +
               ": record somewhere else";
    if (same_file(options.input_file))
        return "--record " + options.record_file + " is the --input file the run reads: record somewhere else";
    return {};
}

// Everything a run holds until it ends, in the order it is made and the
// reverse order it goes.
struct Session {
    RunOptions options;
    InputScript script;
    // Declared above the engine, so the engine and the store handed to it are gone before the
    // folder is removed.
    std::optional<FreshDataDir> fresh;
    engine::Registry registry;
    std::unique_ptr<engine::Engine> engine;
    std::optional<ReplayClock> clock;
    std::optional<Recorder> recorder;
};

// Closes the recording, tells a replay's or recording's final state and
// makes sure the saved progress is on disk.
int end_session(Session& session, int status) {
    engine::Engine& engine = *session.engine;
    std::string error;
    // The recorder and clock are declared after the engine and so destroyed before it. Both
    // pointers are cleared here, so that nothing the engine does later reaches them.
    engine.input().set_recorder(nullptr);
    engine.set_clock(nullptr);
    // A failed close does not return here: the saved progress below must still reach the disk, and
    // the failure is told in the status at the end.
    const bool written = !session.recorder || session.recorder->close(error);
    if (!written) std::fprintf(stderr, "bearblade: %s\n", error.c_str());
    if (!session.options.replay_file.empty() || session.recorder) std::fputs(final_state(engine).c_str(), stdout);
    std::fflush(stdout);
    engine.store().sync_full();
    // Counted after the sync, so what is left is what could not be written. The 3 replaces any
    // other status, even that of a failed run or recording.
    if (const std::size_t unsaved = engine.store().pending_changes(); unsaved > 0) {
        std::fprintf(stderr, "bearblade: %zu changed keys could not be saved to %s: %s\n", unsaved,
                     engine.store().file().c_str(), engine.store().save_problem().c_str());
        return 3;
    }
    return written ? status : 1;
}

int run(int argc, char** argv) {
    // Shared, since in the browser a windowed run outlives this call.
    const auto session = std::make_shared<Session>();
    RunOptions& options = session->options;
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

    // Leaves before any script, folder or engine is made here; parse_options has already refused
    // the options that would need them.
    if (!options.explore_level.empty()) return run_explorer(options);

    InputScript& script = session->script;
    // At most one of the two names is set, since parse_options refuses --input with --replay, so
    // one script serves both.
    const std::string& script_file = options.replay_file.empty() ? options.input_file : options.replay_file;
    if (!script_file.empty() && !script.load(script_file, error)) {
        std::fprintf(stderr, "bearblade: %s\n", error.c_str());
        return 2;
    }
    const bool replaying = !options.replay_file.empty();
    std::optional<FreshDataDir>& fresh = session->fresh;
    if (replaying) {
        if (!script.replay_start()) {
            std::fprintf(stderr, "bearblade: %s: not a replay (its first command is not \"replay 1\")\n",
                         options.replay_file.c_str());
            return 2;
        }
        // Put over the option defaults, so everything below reads scene and seed from options
        // whether or not this is a replay.
        options.scene = script.replay_start()->scene;
        options.seed = script.replay_start()->seed;
        fresh.emplace(error);
        if (fresh->path.empty()) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 2;
        }
        options.data_dir = fresh->path.string();
    }
    // A replay has its folder by now, so the default is looked up only for other runs without
    // --data-dir.
    if (options.data_dir.empty()) {
        options.data_dir = engine::default_data_dir().string();
        if (options.data_dir.empty()) {
            std::fprintf(stderr,
                         "bearblade: no folder for saved progress: HOME is not set, this user (%u) has no "
                         "home folder, and the working folder is gone; give one with --data-dir\n",
                         static_cast<unsigned>(::getuid()));
            return 2;
        }
    }
    const fs::path data_dir = options.data_dir;
    const fs::path asset_dir = options.asset_dir.empty() ? fs::path(BEARBLADE_ASSET_DIR) : fs::path(options.asset_dir);
    // Asked before the store opens the data folder and the recorder opens its file, so a refused
    // place leaves both untouched.
    if (!options.record_file.empty())
        if (const std::string clash = record_clash(options, data_dir, asset_dir); !clash.empty()) {
            std::fprintf(stderr, "bearblade: %s\n", clash.c_str());
            return 2;
        }

    session->engine = game::make_engine(session->registry, asset_dir, options.seed);
    engine::Engine& engine = *session->engine;
    engine.log().set_echo(true);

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
    std::optional<ReplayClock>& clock = session->clock;
    std::optional<Recorder>& recorder = session->recorder;
    if (replaying) {
        // Written before the scene loads, so that the scene meets these keys from its first frame.
        // A recording takes its start at this same point.
        write_start_keys(engine.store(), *script.replay_start());
        clock.emplace(*script.replay_start(), engine.time());
    } else if (!options.record_file.empty()) {
        const ReplayStart start = start_of_recording(engine, options.scene, options.seed);
        recorder.emplace();
        if (!recorder->open(options.record_file, start, error)) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 2;
        }
        // The script and the engine are given addresses inside the session's optionals, so neither
        // optional may be refilled or emptied while the run lasts.
        script.set_recorder(&*recorder);
        clock.emplace(start, engine.time());
    }
    if (clock) engine.set_clock(&*clock);

    // The store is open and a recording may be too, so even a scene that fails to load ends
    // through end_session.
    if (!engine.load_scene_now(options.scene)) return end_session(*session, 1);
    if (!options.overview.empty()) return end_session(*session, run_overview(options, engine));
    if (options.headless) return end_session(*session, run_headless(options, engine, script));
    // The callback holds its own share of the session, which keeps alive the options, engine and
    // script passed here by reference for as long as the callback is kept.
    return run_windowed(options, engine, script, recorder ? &*recorder : nullptr,
                        [session](int status) { return end_session(*session, status); });
}

} // namespace

int main(int argc, char** argv) {
    stop_on_signals();
    const int status = run(argc, argv);
    // Called once run() has returned, when a session that ended there has closed its recording and
    // synced its store. The status below counts only if this call comes back.
    end_by_stop_signal();
    return status;
}
