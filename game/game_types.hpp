#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {
class Engine;
class Registry;
} // namespace engine

namespace game {

// An engine ready for the game: every engine and game type registered in
// `registry` (which must outlive it) and the per-scene systems installed. The
// store and the first scene are the caller's.
std::unique_ptr<engine::Engine> make_engine(engine::Registry& registry, const std::filesystem::path& asset_dir,
                                            std::uint32_t seed = 1);

} // namespace game
