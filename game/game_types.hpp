#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {
class Engine;
class Registry;
} // namespace engine

namespace game {

// Every game script, by the name scene files use.
void register_game_types(engine::Registry& registry);

// An engine ready for the game: every engine and game type registered in
// `registry` (which must outlive it) and the per-scene systems installed. The
// store and the first scene are the caller's.
std::unique_ptr<engine::Engine> make_engine(engine::Registry& registry, const std::filesystem::path& asset_dir,
                                            std::uint32_t seed = 1);

// One list per area, each kept next to its scripts.
void register_flow_types(engine::Registry& registry);
void register_level_select_types(engine::Registry& registry);
void register_motor_types(engine::Registry& registry);
void register_health_types(engine::Registry& registry);

} // namespace game
