#include "tests/frontend/frontend_support.hpp"

#include "engine/store/store.hpp"
#include "game/game_types.hpp"
#include "game/state/game_flags.hpp"
#include "tests/support/test_paths.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <cstring>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

FrontendGame::FrontendGame(std::filesystem::path assets) {
    game::reset_game_flags();
    engine::register_engine_types(m_registry);
    game::register_game_types(m_registry);
    engine::Engine::Config config;
    config.asset_dir = assets.empty() ? asset_dir() : assets;
    config.registry = &m_registry;
    m_engine = std::make_unique<engine::Engine>(config);
    engine::install_engine_systems(*m_engine);
    m_engine->set_store(engine::Store::in_memory(m_engine->log()));
}

FrontendGame::~FrontendGame() = default;

engine::Object& FrontendGame::object(const std::string& path) {
    engine::Object* o = m_engine->scene() ? m_engine->scene()->find(path) : nullptr;
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

void FrontendGame::load_text(const std::string& json) {
    ASSERT_TRUE(m_engine->load_scene_document("TEST", nlohmann::json::parse(json)))
        << m_engine->log().entries().back().text;
}

void FrontendGame::load(const std::string& scene) {
    ASSERT_TRUE(m_engine->load_scene_now(scene)) << m_engine->log().entries().back().text;
}

engine::Vec3 Picture::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return engine::Vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
}

int Picture::count_near(engine::Vec3 colour, float tolerance) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += near(at(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

int Picture::distinct_colours() const {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        seen.insert(static_cast<std::uint32_t>(rgba[i]) << 16 | static_cast<std::uint32_t>(rgba[i + 1]) << 8 | rgba[i + 2]);
    return static_cast<int>(seen.size());
}

std::optional<Picture> read_png(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Picture p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(p.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) * 4,
                    static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch),
                    static_cast<std::size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return p;
}

GameRun run_game(const std::vector<std::string>& args) {
    const std::string binary = game_binary().string();
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    GameRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned == 0) {
        std::array<char, 4096> buf;
        for (ssize_t n; (n = read(fds[0], buf.data(), buf.size())) > 0;) run.output.append(buf.data(), static_cast<std::size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    close(fds[0]);
    return run;
}

std::filesystem::path temp_dir(const std::string& tag) {
    static std::atomic<int> counter{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bearblade-gl-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bool near(engine::Vec3 a, engine::Vec3 b, float tolerance) {
    const engine::Vec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

} // namespace test
