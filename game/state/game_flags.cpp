#include "game/state/game_flags.hpp"

#include "game/state/flag_registry.hpp"

#include <vector>

namespace game {

namespace {
// Function-local, so flags of any file may enlist first.
std::vector<std::function<void()>>& flag_resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

void enlist_flag(std::function<void()> reset) { flag_resets().push_back(std::move(reset)); }

void reset_game_flags() {
    for (const auto& reset : flag_resets()) reset();
}

} // namespace game
