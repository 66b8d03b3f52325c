/*
 * Runs the game frame by frame and carries it from one scene to the next. A new scene is built in
 * full while the old one still stands, and adopt then swaps them, so a failed build leaves the
 * running scene in place. A frame moves the clock on first and then drives the scene's passes in a
 * fixed order; a scene asked for meanwhile waits in m_pending_scene until those passes are over.
 */
#include "engine/core/engine.hpp"

#include "engine/scene/scene_loader.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/store/store.hpp"

namespace engine {

Engine::Engine(Config config) :
    m_config(std::move(config)), m_random(m_config.seed), m_services(std::make_unique<PlatformServices>(m_log)) {
    m_services->set_volumes(m_settings.music_volume, m_settings.sound_volume);
}

// The scene goes first, while the store and services that its teardown may use still exist; the
// sync then takes in whatever that teardown wrote.
Engine::~Engine() {
    m_scene.reset();
    if (m_store) m_store->sync_full();
}

void Engine::set_store(std::unique_ptr<Store> store) { m_store = std::move(store); }

void Engine::change_settings(const Settings& settings) {
    const Settings next = settings.clamped();
    // Compared after clamping, so a request that clamps back to the current values writes no file.
    if (next == m_settings) return;
    m_settings = next;
    m_services->set_volumes(m_settings.music_volume, m_settings.sound_volume);
    if (!m_settings_file.empty()) save_settings_file(m_settings_file, m_settings, m_log);
}

void Engine::use_settings_file(std::filesystem::path file) {
    m_settings = load_settings_file(file, m_log).clamped();
    m_settings_file = std::move(file);
    m_services->set_volumes(m_settings.music_volume, m_settings.sound_volume);
}

bool Engine::open_url(const std::string& url) { return m_services->url_opener().open(url); }

void Engine::load_scene(const std::string& name) { m_pending_scene = name; }

bool Engine::load_scene_now(const std::string& name) {
    std::string error;
    return adopt(build_scene(*this, name, m_installers, error), name, error);
}

bool Engine::load_scene_document(const std::string& name, const nlohmann::json& document) {
    std::string error;
    return adopt(build_scene_from_document(*this, name, document, m_installers, error), name, error);
}

bool Engine::adopt(std::unique_ptr<Scene> next, const std::string& name, const std::string& error) {
    if (!next) {
        m_log.error("Scene \"" + name + "\" not loaded: " + error);
        return false;
    }
    m_scene.reset();
    m_services->scene_ended();
    if (m_store) m_store->sync_full();
    m_scene = std::move(next);
    m_fixed_accumulator = 0.0;
    // Ending the build can wake scripts, so m_scene already points at the new scene by then.
    m_scene->end_build();
    return true;
}

void Engine::frame(float dt) {
    m_time.unscaled_delta = dt;
    m_time.delta = dt * m_time.scale;
    m_time.unscaled_since_start += dt;
    m_time.since_start += m_time.delta;
    ++m_time.frame_count;

    m_services->deliver();
    if (m_scene) {
        m_scene->run_systems_input();
        m_fixed_accumulator += m_time.delta;
        int steps = 0;
        // A little slack so 1/60 s frames do not drift a step late.
        while (m_fixed_accumulator + 1e-7 >= m_time.fixed_delta && steps < m_config.max_fixed_steps) {
            m_time.in_fixed_step = true;
            m_scene->run_fixed_update();
            m_scene->run_systems_fixed(m_time.fixed_delta);
            m_time.in_fixed_step = false;
            m_fixed_accumulator -= m_time.fixed_delta;
            ++steps;
        }
        // With 4 steps at most and a fixed_delta of 0.02, a 0.2 s frame runs 4 steps, has 0.12
        // left and keeps 0.02; the other 0.1 s is dropped.
        if (steps == m_config.max_fixed_steps && m_fixed_accumulator > m_time.fixed_delta)
            m_fixed_accumulator = m_time.fixed_delta;

        m_scene->run_update();
        m_scene->run_routines();
        m_scene->run_systems_frame(m_time.delta);
        m_scene->run_late_update();
        m_scene->run_end_of_frame();
#if defined(BEARBLADE_ASSERTS)
        m_scene->validate();
#endif
    }

    if (m_pending_scene) {
        const std::string name = *m_pending_scene;
        // Cleared before loading, so a scene requested by an awake in the new scene stays pending
        // for the next frame.
        m_pending_scene.reset();
        load_scene_now(name);
    }
}

} // namespace engine
