#include "app/windowed_run.hpp"

#include <cstdio>

int run_windowed(const RunOptions&, engine::Engine&) {
    std::fputs("bearblade: the window is not built yet; use --headless\n", stderr);
    return 1;
}
