/*
 * Reads the command line into a RunOptions and refuses choices that do not fit together.
 * parse_options walks the arguments once from left to right, checking numbers and sizes as it
 * meets them, and only afterwards tests the combinations, so the order of the options does not
 * change which ones clash. It stops at the first problem with one message in error, which run()
 * prints above usage_text. The verbs in that text come from the input script code, so they are not
 * listed a second time here.
 */
#include "app/options.hpp"

#include "app/input_script.hpp"

#include <charconv>
#include <string_view>

namespace {

// Takes the whole text or fails. from_chars stops at the first character it cannot use, so "12x"
// leaves ptr short of end; a leading space or plus sign fails too, and a number too large for T
// sets ec. After "12x" out already holds 12, so callers must not use it when this returns false.
template <class T>
bool parse_number(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 fails because "720x2" is
// not a number. The limits are inclusive, from 160x120 to 16384x16384. Without an x the first test
// ends the chain before either substr is used. w and h may be changed even on false.
bool parse_size(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    return x != std::string_view::npos && parse_number(text.substr(0, x), w) && parse_number(text.substr(x + 1), h) &&
           w >= 160 && h >= 120 && w <= 16384 && h <= 16384;
}

} // namespace

// The defaults and exit statuses are plain text here, not read from the code that sets them, so a
// change to a default in RunOptions or to a status in run() or end_session has to be repeated
// here.
std::string usage_text() {
    return "usage: bearblade [options]\n"
           "\n"
           "Starts the game in a window at the main menu.\n"
           "\n"
           "  --headless          run without a window at a fixed 1/60 s frame and print the log\n"
           "  --scene NAME        first scene (default MENU)\n"
           "  --frames N          stop after N frames (headless default: 60, or when the input file ends)\n"
           "  --input FILE        timed commands, one per line (a windowed run plays them too):\n" +
           input_verbs_help() +
           "                      blank lines and lines starting with # are ignored\n"
           "  --record FILE       write what the player does to a replay (windowed; with --input, the\n"
           "                      frames are 1/60 s and the run ends with the input file)\n"
           "  --replay FILE       play a replay from a fresh install, windowed or headless, and print\n"
           "                      the final scene, player position and digest\n"
           "  --data-dir DIR      folder of the saved progress (default $XDG_DATA_HOME/bearblade)\n"
           "  --assets DIR        folder of scenes, prefabs and sounds\n"
           "  --seed S            seed of the random source (default 1)\n"
           "  --site URL          the maker's web site for downloaded pictures (http:// or https://)\n"
           "  --screenshot FILE   write a PNG of frame N (with --frames) and exit; needs a window\n"
           "  --overview FILE     write a PNG of the whole --scene seen from the side, with its\n"
           "                      checkpoints, finish and hazards marked, and exit; needs a window\n"
           "  --explore LEVEL     play LEVEL headless with seeded random input, checking every frame that\n"
           "                      the bear stays in the level or is dead with a revive control, that\n"
           "                      lives and coins stay in range and a control moves the game on; a\n"
           "                      run that fails is written as a replay. --frames N per run\n"
           "                      (default 3000), seeds from --seed on\n"
           "  --runs N            with --explore: play N runs (default 1)\n"
           "  --seconds S         with --explore: start new runs until S seconds have passed\n"
           "  --replays-to DIR    with --explore: where replays of failing runs go (default .)\n"
           "  --size WxH          window size (default: its size when the game last closed)\n"
           "  --no-vsync          do not wait for the display between frames\n"
           "  --help              show this text\n"
           "\n"
           "Exit status: 0 done, 1 a scene failed to load or an expectation failed, 2 bad arguments or input file,\n"
           "3 saved progress could not be written (the count of unsaved keys and the cause are printed).\n";
}

// On false, out may be half filled and must not be used. An option given twice keeps its last
// value.
bool parse_options(int argc, char** argv, RunOptions& out, bool& help, std::string& error) {
    help = false;
    // Needed because the values alone cannot tell a default typed out from one left alone: --seed
    // 1 looks like no --seed at all. --scene sets both flags, --seed only the first.
    bool own_start = false; // a scene or seed of the command line's own
    bool own_scene = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option. The next
        // argument is taken as it stands, even with leading dashes: --input --headless names a
        // file "--headless".
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            v = argv[++i];
            // An empty value would quietly fall back to the default.
            if (v.empty()) error = std::string(arg) + " needs a value, not an empty text";
            // Judges by error alone, so the caller has to pass error in empty; otherwise the first
            // option with a value would fail.
            return error.empty();
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad option after --help still fails, and run() looks at help
            // only when everything passed.
            help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--no-vsync") {
            out.no_vsync = true;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            out.scene = v;
            own_start = true;
            own_scene = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            long n = 0;
            if (!parse_number(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + std::string(v) + "\"";
                return false;
            }
            out.frames = n;
        } else if (arg == "--input") {
            if (!value(v)) return false;
            out.input_file = v;
        } else if (arg == "--record") {
            if (!value(v)) return false;
            out.record_file = v;
        } else if (arg == "--replay") {
            if (!value(v)) return false;
            out.replay_file = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return false;
            out.data_dir = v;
        } else if (arg == "--assets") {
            if (!value(v)) return false;
            out.asset_dir = v;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            own_start = true;
            // The range is that of the seed's own type: a number beyond it is refused, not cut to
            // fit.
            if (!parse_number(v, out.seed)) {
                error = "--seed needs a whole number, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--site") {
            if (!value(v)) return false;
            // Looks only at the start, and only in lower case; the rest of the address is passed
            // on as typed.
            if (!v.starts_with("http://") && !v.starts_with("https://")) {
                error = "--site needs an http:// or https:// address, not \"" + std::string(v) + "\"";
                return false;
            }
            out.site = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            out.screenshot = v;
        } else if (arg == "--overview") {
            if (!value(v)) return false;
            out.overview = v;
        } else if (arg == "--explore") {
            if (!value(v)) return false;
            out.explore_level = v;
        } else if (arg == "--runs") {
            if (!value(v)) return false;
            if (!parse_number(v, out.explore_runs) || out.explore_runs < 1) {
                error = "--runs needs a whole number of runs, 1 or more, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            double s = 0.0;
            // from_chars also reads "nan" as a number. Every comparison with it is false, so !(s >
            // 0.0) refuses it where s <= 0.0 would let it through.
            if (!parse_number(v, s) || !(s > 0.0)) {
                error = "--seconds needs a number of seconds above 0, not \"" + std::string(v) + "\"";
                return false;
            }
            out.explore_seconds = s;
        } else if (arg == "--replays-to") {
            if (!value(v)) return false;
            out.replays_to = v;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            // Read into locals first, so that a refused size such as 100x720 never reaches the
            // options.
            int w = 0, h = 0;
            if (!parse_size(v, w, h)) {
                error = "--size needs WIDTHxHEIGHT, for example 1280x720";
                return false;
            }
            out.width = w;
            out.height = h;
        } else {
            error = "unknown option \"" + std::string(arg) + "\"";
            return false;
        }
    }
    // From here on every option has been read. Where several clashes apply, the first one tested
    // is the one reported.
    if (out.headless && !out.record_file.empty()) {
        error = "--record hears a player at a window: it cannot be used with --headless";
        return false;
    }
    // own_start makes even --scene or --seed with its default value clash, since the replay's
    // start lines would replace it. --headless, --frames and --assets stay free to use with a
    // replay.
    if (!out.replay_file.empty() &&
        (!out.input_file.empty() || !out.record_file.empty() || !out.data_dir.empty() || own_start)) {
        error =
            "--replay brings its own scene, seed, input and fresh saved progress: it cannot be used with "
            "--input, --record, --data-dir, --scene or --seed";
        return false;
    }
    if (!out.overview.empty()) {
        // run() draws the overview straight after the scene loads and returns, so frames, input or
        // a replay asked for along with it would never be played.
        if (out.headless || out.frames || !out.input_file.empty() || !out.record_file.empty() ||
            !out.replay_file.empty() || !out.screenshot.empty()) {
            error =
                "--overview draws the level as it loads, in a window: it cannot be used with --headless, "
                "--frames, --input, --record, --replay or --screenshot";
            return false;
        }
        // Asks the flag and not out.scene, which holds a default scene when none was given.
        if (!own_scene) {
            error = "--overview needs the level to draw: add --scene NAME";
            return false;
        }
    }
    const bool exploring = !out.explore_level.empty();
    // --runs is judged by its value, not by whether it was typed: --runs 2 without --explore is
    // refused, while --runs 1 equals the default and passes.
    if ((out.explore_runs != 1 || out.explore_seconds || !out.replays_to.empty()) && !exploring) {
        error = "--runs, --seconds and --replays-to belong to --explore LEVEL";
        return false;
    }
    // Tests own_scene and not own_start, since --seed is welcome here: it gives the seed the runs
    // start from. run() hands over to the explorer before it looks at any of the options refused
    // here.
    if (exploring && (own_scene || !out.input_file.empty() || !out.record_file.empty() || !out.replay_file.empty() ||
                      !out.data_dir.empty() || !out.screenshot.empty() || !out.overview.empty())) {
        error =
            "--explore plays its level headless from fresh saved progress of its own: it cannot be used with "
            "--scene, --input, --record, --replay, --data-dir, --screenshot or --overview";
        return false;
    }
    // Only a count other than 1 clashes, so --seconds works beside the default of one run.
    if (out.explore_runs != 1 && out.explore_seconds) {
        error = "--runs and --seconds both say how long to explore: give one";
        return false;
    }
    // --overview and --explore have already been refused with --screenshot above, which leaves the
    // headless run as the last one without a picture to write.
    if (out.headless && !out.screenshot.empty()) {
        error = "--screenshot needs a window: it cannot be used with --headless";
        return false;
    }
    // The choices agree with each other, but no file or folder named in them has been touched yet;
    // run() finds out whether they can be opened.
    return true;
}
