#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for.
struct RunOptions {
    bool headless = false;
    std::string scene = "MENU";
    std::optional<long> frames;
    std::string input_file;
    // Where a windowed run writes what the player does, and the replay to play.
    std::string record_file;
    std::string replay_file;
    std::string data_dir;
    std::string asset_dir;
    std::uint32_t seed = 1;
    std::string screenshot;
    // Where the side view of the whole --scene goes, as a PNG.
    std::string overview;
    // The maker's web site, when not the game's own (http or https).
    std::string site;
    bool no_vsync = false;
    // The window's size; none, the size it had when the game last closed.
    std::optional<int> width;
    std::optional<int> height;
    // The level the explorer plays, its number of runs (one seed each, from
    // `seed` on) or the wall-clock seconds to keep starting runs for, and
    // where the replays of failing runs go.
    std::string explore_level;
    long explore_runs = 1;
    std::optional<double> explore_seconds;
    std::string replays_to;
};

// Parses argv. Returns false with a message in `error` for bad arguments;
// sets `help` when usage was asked for.
bool parse_options(int argc, char** argv, RunOptions& out, bool& help, std::string& error);
std::string usage_text();
