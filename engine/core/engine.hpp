#pragma once

#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/fwd.hpp"
#include "engine/services/fwd.hpp"
#include "engine/settings/settings.hpp"
#include "engine/store/fwd.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// The running game: services, the current scene, and the frame loop.
class Engine {
public:
    struct Config {
        std::filesystem::path asset_dir;
        Registry* registry = nullptr;
        std::uint32_t seed = 1;
        // Physics steps per frame at most, so a slow frame never snowballs.
        int max_fixed_steps = 4;
    };

    explicit Engine(Config config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Log& log() { return m_log; }
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }
    const Clock& clock() const { return *m_clock; }
    // Null puts the system clock back.
    void set_clock(const Clock* clock) { m_clock = clock ? clock : &m_system_clock; }
    Input& input() { return m_input; }
    Store& store() { return *m_store; }
    bool has_store() const { return m_store != nullptr; }
    // The store is opened with the engine's log, so it is handed over after construction.
    void set_store(std::unique_ptr<Store> store);
    Registry& registry() { return *m_config.registry; }
    const std::filesystem::path& asset_dir() const { return m_config.asset_dir; }

    PlatformServices& services() { return *m_services; }

    // The player's settings. A change is applied at once (the volumes here,
    // the window's own parts by the window at its next frame) and written to
    // the settings file when one is in use.
    const Settings& settings() const { return m_settings; }
    void change_settings(const Settings& settings);
    // Reads the settings from `file` and keeps every change there.
    void use_settings_file(std::filesystem::path file);
    // False when the platform could not open it.
    bool open_url(const std::string& url);

    // Run for every new scene before its objects are built (physics, animation).
    using SystemInstaller = std::function<void(Scene&)>;
    void add_system_installer(SystemInstaller installer) { m_installers.push_back(std::move(installer)); }

    Scene* scene() const { return m_scene.get(); }
    // Takes effect at the end of the frame; the last request of a frame wins.
    void load_scene(const std::string& name);
    // Loads at once; on failure the running scene stays and the reason is logged.
    bool load_scene_now(const std::string& name);
    // The same, from a scene document already in memory (tests, tools).
    bool load_scene_document(const std::string& name, const nlohmann::json& document);
    const std::optional<std::string>& pending_scene() const { return m_pending_scene; }
    void quit() { m_quit = true; }
    void set_quit(bool q) { m_quit = q; }
    bool quit_requested() const { return m_quit; }

    // One whole frame of `dt` seconds of real time.
    void frame(float dt);

private:
    bool adopt(std::unique_ptr<Scene> next, const std::string& name, const std::string& error);

    Config m_config;
    Log m_log;
    std::unique_ptr<Store> m_store;
    Time m_time;
    Random m_random;
    SystemClock m_system_clock;
    const Clock* m_clock = &m_system_clock;
    Input m_input;
    // Before the scene, so its sounds and requests end before the services do.
    std::unique_ptr<PlatformServices> m_services;
    Settings m_settings;
    std::filesystem::path m_settings_file;
    std::vector<SystemInstaller> m_installers;
    std::unique_ptr<Scene> m_scene;
    std::optional<std::string> m_pending_scene;
    double m_fixed_accumulator = 0.0;
    bool m_quit = false;
};

} // namespace engine
