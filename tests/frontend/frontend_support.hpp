#pragma once

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/registry.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

// A game without a window: the real registry (plus any test types added
// before loading), an in-memory store and fresh shared flags.
class FrontendGame {
public:
    explicit FrontendGame(std::filesystem::path assets = {});
    ~FrontendGame();

    engine::Registry& registry() { return m_registry; }
    engine::Engine& engine() { return *m_engine; }
    engine::Scene& scene() { return *m_engine->scene(); }
    engine::Object& object(const std::string& path);

    // {"objects": [...]}; fails the test when it does not load.
    void load_text(const std::string& json);
    void load(const std::string& scene);

private:
    engine::Registry m_registry;
    std::unique_ptr<engine::Engine> m_engine;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // Colour at (x, y) counted from the top left, 0..1 per channel.
    engine::Vec3 at(int x, int y) const;
    // Pixels within `tolerance` of `colour`.
    int count_near(engine::Vec3 colour, float tolerance) const;
    int distinct_colours() const;
};
std::optional<Picture> read_png(const std::filesystem::path& file);

struct GameRun {
    int status = -1;
    std::string output;
};
// Runs the game binary with `args`, its output captured.
GameRun run_game(const std::vector<std::string>& args);

std::filesystem::path temp_dir(const std::string& tag);

// Colours compare per channel within a tolerance.
bool near(engine::Vec3 a, engine::Vec3 b, float tolerance = 0.06f);

} // namespace test
