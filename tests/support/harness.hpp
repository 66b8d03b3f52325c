#pragma once

#include "engine/core/engine.hpp"
#include "engine/net/fwd.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/fwd.hpp"
#include "engine/store/store.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace test {

// A headless game for one test: the real registry, systems and assets, an
// in-memory store (or one in a temporary folder), fresh shared flags, and a
// fixed 1/60 s frame.
class Harness {
public:
    struct Options {
        bool store_on_disk = false;
        std::filesystem::path asset_dir; // empty: the game's assets
    };
    Harness();
    explicit Harness(Options options);
    ~Harness();

    engine::Registry& registry() { return m_registry; }
    engine::Engine& engine() { return *m_engine; }
    engine::Scene& scene() { return *m_engine->scene(); }
    engine::Store& store() { return m_engine->store(); }
    engine::Log& log() { return m_engine->log(); }
    const std::filesystem::path& data_dir() const { return m_data_dir; }
    // The platform's downloads and games service, answered as the test says.
    engine::ScriptedHttp& http() { return *m_http; }
    engine::ScriptedGamesService& games() { return *m_games; }

    // A scene from the game's assets; fails the test when it does not load.
    void load(const std::string& scene);
    // A scene from JSON text: {"objects": [...]}.
    void load_text(const std::string& json, const std::string& name = "TEST");
    void frames(int n = 1);
    void seconds(float s);
    // Clicks the button at `path`; false when it is hidden or not interactable.
    bool click(const std::string& path);
    engine::Object& object(const std::string& path);
    bool active(const std::string& path);
    std::string text(const std::string& path);

    static constexpr float k_frame = 1.0f / 60.0f;

private:
    engine::Registry m_registry;
    std::filesystem::path m_data_dir;
    std::unique_ptr<engine::Engine> m_engine;
    engine::ScriptedHttp* m_http = nullptr;
    engine::ScriptedGamesService* m_games = nullptr;
};

// A fresh, empty temporary folder, removed by the caller.
std::filesystem::path make_temp_dir(const std::string& tag);

} // namespace test
