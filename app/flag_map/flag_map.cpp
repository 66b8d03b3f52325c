// Writes the map of the shared game flags (docs/flags.md) from the flags'
// own declarations, or checks that the file holds it:
//     bearblade_flag_map FILE            write FILE
//     bearblade_flag_map --check FILE    exit 1, naming the fix, when FILE differs
#include "game/state/game_flags.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: bearblade_flag_map [--check] FILE\n");
        return 2;
    }
    const std::string file = argv[argc - 1];
    const std::string map = game::flag_map_markdown();
    if (check) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream held;
        held << in.rdbuf();
        if (in && held.str() == map) return 0;
        std::fprintf(stderr, "%s is not the map of the flags as declared: run scripts/flag_map\n", file.c_str());
        return 1;
    }
    std::ofstream out(file, std::ios::binary);
    out << map;
    out.close();
    if (!out) {
        std::fprintf(stderr, "bearblade_flag_map: cannot write %s\n", file.c_str());
        return 1;
    }
    return 0;
}
