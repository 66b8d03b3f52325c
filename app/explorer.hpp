#pragma once

#include "app/options.hpp"

// Plays a level headless with seeded random input, weighted as a player
// plays, and checks after every frame what must always hold: the bear in the
// level, or dead with a revive control, or at the finish; every position
// finite; lives and coins in range; some control on screen that moves the
// game on. A run that breaks one is written out as a replay that shows it.
// Returns the process exit status: 0 when every run held, 1 when one did not.
int run_explorer(const RunOptions& options);
