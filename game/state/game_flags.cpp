/*
 * Holds the single list of shared flags and walks it to reset them or to print them as a Markdown
 * table. Flags enlist themselves while being constructed, so both walks cover the flags
 * constructed by then.
 */
#include "game/state/game_flags.hpp"

#include "game/state/flag_registry.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace game {

namespace {
// Function-local, so flags of any file may enlist first.
std::vector<FlagRecord>& flags() {
    static std::vector<FlagRecord> records;
    return records;
}
} // namespace

// A record's reset function points back at its flag, so a flag must outlive its place in this
// list; nothing removes a record.
void enlist_flag(FlagRecord record) { flags().push_back(std::move(record)); }

void reset_game_flags() {
    for (const auto& flag : flags()) flag.reset();
}

std::string flag_map_markdown() {
    // Pointers into the list, so sorting leaves the list's own order alone. Enlisting a flag while
    // they are in use could leave them dangling.
    std::vector<const FlagRecord*> sorted;
    for (const auto& flag : flags()) sorted.push_back(&flag);
    // By name as a reader looks one up, whatever order the files enlisted in.
    std::sort(sorted.begin(), sorted.end(),
              [](const FlagRecord* a, const FlagRecord* b) { return std::strcmp(a->note.name, b->note.name) < 0; });
    std::string out =
        "# Shared game flags\n"
        "\n"
        "Written by `scripts/flag_map` from the flags' declarations; a test fails\n"
        "when this file is stale. Each flag is one value for the whole run, kept\n"
        "across scene loads. A request is raised by another script and lowered by\n"
        "its owner once handled; a mirror holds a saved key's value while a scene\n"
        "runs.\n"
        "\n"
        "| Flag | Type | Initial | Meaning |\n"
        "|---|---|---|---|\n";
    for (const FlagRecord* flag : sorted)
        out += std::string("| `") + flag->note.name + "` | " + flag->type + " | " + flag->initial + " | " +
               flag->note.meaning + " |\n";
    return out;
}

} // namespace game
