/*
 * Builds a complete game inside the test process and steps it by hand. The constructor clears
 * shared flags, makes the engine, then puts in scripted services and a store; tests load a scene,
 * advance it by fixed frames and look objects up by path. Those lookups all pass through one
 * function, which throws when the path is missing.
 */
#include "tests/support/harness.hpp"

#include "engine/net/scripted_http.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/services/scripted_games_service.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/level_moments.hpp"
#include "game/game_types.hpp"
#include "game/state/game_flags.hpp"
#include "tests/support/test_paths.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <unistd.h>

namespace test {

// The process id separates test programs running at once, and the counter separates calls within
// one. Removing the folder first clears leftovers of an earlier process that had the same id.
std::filesystem::path make_temp_dir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("bearblade-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

Harness::Harness() : Harness(Options{}) {}

// The flags are shared by the whole process, so they are reset before the engine is made;
// otherwise one test would see another's.
Harness::Harness(Options options) {
    game::reset_game_flags();
    // Tests step a level's own time; its intro and finish would hold it still.
    game::level_moments::hold_time = false;
    m_engine = game::make_engine(m_registry, options.asset_dir.empty() ? asset_dir() : options.asset_dir);
    m_http = &m_engine->services().use_http(std::make_unique<engine::ScriptedHttp>(m_engine->log()));
    m_games = &m_engine->services().use_games(std::make_unique<engine::ScriptedGamesService>());
    if (options.store_on_disk) {
        m_data_dir = make_temp_dir("store");
        m_engine->set_store(engine::Store::open(m_data_dir, m_engine->log()));
    } else {
        m_engine->set_store(engine::Store::in_memory(m_engine->log()));
    }
}

Harness::~Harness() {
    // The engine goes first so that its store is closed before the folder is deleted.
    m_engine.reset();
    if (!m_data_dir.empty()) std::filesystem::remove_all(m_data_dir);
}

// A failed ASSERT returns from this function only; the calling test carries on.
void Harness::load(const std::string& scene) {
    ASSERT_TRUE(m_engine->load_scene_now(scene)) << m_engine->log().entries().back().text;
}

void Harness::load_text(const std::string& json, const std::string& name) {
    const auto doc = nlohmann::json::parse(json);
    ASSERT_TRUE(m_engine->load_scene_document(name, doc)) << m_engine->log().entries().back().text;
}

void Harness::frames(int n) {
    for (int i = 0; i < n; ++i) {
        m_engine->input().begin_frame();
        m_engine->frame(k_frame);
    }
}

// Rounds to the nearest frame: 0.1 s gives 6 frames, and 0.005 s gives none.
void Harness::seconds(float s) { frames(static_cast<int>(s / k_frame + 0.5f)); }

bool Harness::click(const std::string& path) {
    auto* b = object(path).get<engine::Button>();
    EXPECT_NE(b, nullptr) << path << " has no Button";
    return b && b->click();
}

engine::Object& Harness::object(const std::string& path) {
    engine::Object* o = m_engine->scene() ? m_engine->scene()->find(path) : nullptr;
    if (!o) {
        ADD_FAILURE() << "no object " << path;
        // There is no object to return a reference to, so the test is stopped by an exception.
        throw std::runtime_error("missing object " + path);
    }
    return *o;
}

bool Harness::active(const std::string& path) { return object(path).active_in_hierarchy(); }

std::string Harness::text(const std::string& path) {
    auto* t = object(path).get<engine::Text>();
    return t ? t->text : std::string("<no text>");
}

} // namespace test
