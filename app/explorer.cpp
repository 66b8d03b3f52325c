#include "app/explorer.hpp"

#include "app/input_script.hpp"
#include "app/recorder.hpp"
#include "app/replay.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/overview.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/store/store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/joystick.hpp"
#include "game/game_types.hpp"
#include "game/player/collide_death.hpp"
#include "game/player/life_script.hpp"
#include "game/rewards/BuyingSystem.hpp"
#include "game/state/game_flags.hpp"
#include "game/state/saved_keys.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

using Use = engine::InputRecorder::ControlUse;

constexpr float k_frame = 1.0f / 60.0f;
constexpr long k_default_frames = 3000;
// Every run starts on the same day, so a seed repeats whenever it is played.
constexpr std::int64_t k_start_clock = 1798008708;
// Above the highest solid top, the rise of a ground jump and an air jump at
// its height, with a unit to spare.
constexpr float k_headroom = 33.0f;
// Below the lowest solid or kill floor a bear is lost.
constexpr float k_floor_margin = 1.0f;
// Past the outermost wall by more than the bear's half width.
constexpr float k_side_margin = 0.5f;
// Only what lies near the plane of play bounds it.
constexpr float k_slab = 3.0f;
// How long a dead bear, a paused game or a cut-away may go without a control
// that moves the game on: a death or a scene change shows one within frames.
constexpr long k_grace_frames = 120;

// What a shown button is to a player in a level.
enum class Role {
    jump,
    crouch,
    attack,
    draw_sword,
    sheathe_sword,
    revive,
    finish,
    pause,
    resume,
    restart,
    level,   // a control the level shows where it is used: a switch, the stairs
    ignored, // leaves the level or the game (menus, settings, links, views)
};

struct ControlRole {
    std::string_view path;
    Role role;
};

// By path; a path that is a prefix also names the controls below it.
constexpr std::array k_roles{
    ControlRole{"Canvas/Jump", Role::jump},
    ControlRole{"Canvas/Crouch", Role::crouch},
    ControlRole{"Canvas/Attack", Role::attack},
    ControlRole{"Canvas/Sword get", Role::draw_sword},
    ControlRole{"Canvas/Sword put", Role::sheathe_sword},
    ControlRole{"HUD/Button watch", Role::revive},
    ControlRole{"HUD/Button medic", Role::revive},
    ControlRole{"Finish/Canvas/Button next/", Role::ignored},
    ControlRole{"Finish/Canvas/Button next", Role::finish},
    ControlRole{"Finish/Canvas/Review", Role::ignored},
    ControlRole{"PauseMenu/Button pause", Role::pause},
    ControlRole{"PauseMenu/Panel/Button resume", Role::resume},
    ControlRole{"PauseMenu/Panel/Button restart", Role::restart},
    ControlRole{"PauseMenu/", Role::ignored},
    ControlRole{"HUD/Button menu", Role::ignored},
    ControlRole{"Settings/", Role::ignored},
};

Role role_of(const std::string& path) {
    for (const ControlRole& r : k_roles)
        if (path == r.path || (r.path.ends_with('/') && path.starts_with(r.path))) return r.role;
    return Role::level;
}

bool moves_the_game_on(Role role) {
    return role == Role::revive || role == Role::finish || role == Role::resume || role == Role::restart ||
           role == Role::level;
}

struct Control {
    std::string path;
    Role role;
    // The virtual button a key or a pad uses it by; empty when none does.
    std::string action;
};

// What the player sees after a frame: the controls that answer a touch and
// the first object whose place is not a number.
struct Screen {
    std::vector<Control> controls;
    bool joystick = false;
    const engine::Object* not_finite = nullptr;

    const Control* first(Role role) const {
        for (const Control& c : controls)
            if (c.role == role) return &c;
        return nullptr;
    }
    std::vector<const Control*> all(Role role) const {
        std::vector<const Control*> out;
        for (const Control& c : controls)
            if (c.role == role) out.push_back(&c);
        return out;
    }
};

bool finite(const engine::Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void look_at(const engine::Object& o, Screen& screen) {
    if (!o.active_in_hierarchy()) return;
    if (!screen.not_finite && !finite(o.transform().position())) screen.not_finite = &o;
    if (const auto* b = o.get<engine::Button>(); b && b->clickable()) {
        std::string path = o.path();
        const Role role = role_of(path);
        // The jump button is the one control of play the jump key reaches without an action of its own.
        if (role != Role::ignored)
            screen.controls.push_back({std::move(path), role, role == Role::jump ? std::string("Jump") : b->action});
    }
    if (const auto* j = o.get<engine::Joystick>(); j && j->active_and_enabled()) screen.joystick = true;
    for (const auto& child : o.children()) look_at(*child, screen);
}

Screen look(const engine::Engine& engine) {
    Screen screen;
    if (engine.scene())
        for (const auto& root : engine.scene()->roots()) look_at(*root, screen);
    return screen;
}

std::string describe(const engine::Vec3& p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

// Uses the control at `path` as a finger would, heard by the recorder first
// (its handlers may end it). False when it no longer answers.
bool use_control(engine::Engine& engine, Recorder& recorder, const std::string& path, Use use) {
    engine::Object* o = engine.scene() ? engine.scene()->find(path) : nullptr;
    auto* b = o ? o->get<engine::Button>() : nullptr;
    if (!b || (use == Use::release ? !b->active_and_enabled() : !b->clickable())) return false;
    recorder.control(*o, use);
    use == Use::click ? b->click() : use == Use::press ? b->press() : b->release();
    return true;
}

// A player with one thumb on the joystick and the other on the buttons, or
// on the keys (or a pad), or both: mostly running on towards the finish,
// jumping often and again in the air, now and then crouching, drawing the
// sword and striking, using what the level shows where it is used, and
// reviving after a death.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed) : m_random(seed) {
        const int hands = m_random.range(0, 3);
        m_keys = hands != 1;
        m_touch = hands != 0;
    }

    void play(engine::Engine& engine, const Screen& screen, Recorder& recorder) {
        m_steer(engine);
        m_let_go(engine, recorder);
        if (const Control* c = m_choose(screen)) m_use(engine, recorder, *c);
    }

private:
    // A virtual button held down (a key or a pad's button), or a control a finger is on.
    struct Held {
        std::string name;
        bool key;
        long frames_left;
    };

    bool m_chance(int one_in) { return m_random.range(0, one_in) == 0; }
    long m_frames(int lo, int hi) { return m_random.range(lo, hi + 1); }
    bool m_holding(const std::string& name) const {
        return std::any_of(m_held.begin(), m_held.end(), [&](const Held& h) { return h.name == name; });
    }
    bool m_finger_busy() const {
        return std::any_of(m_held.begin(), m_held.end(), [](const Held& h) { return !h.key; });
    }

    void m_steer(engine::Engine& engine) {
        if (m_steer_left-- <= 0) {
            const int pick = m_random.range(0, 10);
            const float strength = m_chance(3) ? m_random.range(0.3f, 1.0f) : 1.0f;
            m_direction = pick < 6 ? strength : pick < 8 ? -strength : 0.0f;
            m_steer_left = m_frames(15, 180);
        }
        // Set every frame, so a reloaded level's joystick is pushed too.
        const engine::Vec2 d{m_direction, 0.0f};
        std::function<void(engine::Object&)> push = [&](engine::Object& o) {
            if (auto* j = o.get<engine::Joystick>()) j->set_direction(d);
            for (const auto& child : o.children()) push(*child);
        };
        if (engine.scene())
            for (const auto& root : engine.scene()->roots()) push(*root);
    }

    // A finger lifted off its control clicks it, as a tap does.
    void m_let_go(engine::Engine& engine, Recorder& recorder) {
        for (auto it = m_held.begin(); it != m_held.end();) {
            if (--it->frames_left > 0) {
                ++it;
                continue;
            }
            if (it->key)
                engine.input().release_button(it->name);
            else if (use_control(engine, recorder, it->name, Use::release))
                use_control(engine, recorder, it->name, Use::click);
            it = m_held.erase(it);
        }
    }

    void m_use(engine::Engine& engine, Recorder& recorder, const Control& c) {
        const bool by_key = m_keys && (!m_touch || m_chance(2));
        if (!by_key && m_finger_busy()) return;
        const std::string& name = by_key ? c.action : c.path;
        if (name.empty() || m_holding(name)) return;
        if (by_key)
            engine.input().press_button(name);
        else if (!use_control(engine, recorder, name, Use::press))
            return;
        const long frames = c.role == Role::crouch ? m_frames(15, 200) : m_frames(1, 8);
        m_held.push_back({name, by_key, frames});
        if (c.role == Role::jump && m_air_jump_in <= 0 && m_chance(2)) m_air_jump_in = frames + m_frames(4, 35);
    }

    const Control* m_pick(const std::vector<const Control*>& controls) {
        return controls[static_cast<std::size_t>(m_random.range(0, static_cast<int>(controls.size())))];
    }

    const Control* m_choose(const Screen& screen) {
        // A dead bear or a paused game: the player takes a moment, then goes on.
        const auto revive = screen.all(Role::revive);
        const Control* resume = screen.first(Role::resume);
        if (!revive.empty() || resume) {
            m_air_jump_in = 0;
            if (m_decided < 0) m_decided = m_frames(20, 150);
            if (m_decided-- > 0) return nullptr;
            m_decided = -1;
            if (!revive.empty()) return m_pick(revive);
            const Control* restart = screen.first(Role::restart);
            return restart && m_chance(5) ? restart : resume;
        }
        if (m_air_jump_in > 0 && --m_air_jump_in == 0) return screen.first(Role::jump);
        if (const auto level = screen.all(Role::level); !level.empty() && m_chance(20)) return m_pick(level);
        if (screen.first(Role::attack) && m_chance(30)) return screen.first(Role::attack);
        if (screen.first(Role::draw_sword) && m_chance(150)) return screen.first(Role::draw_sword);
        if (screen.first(Role::sheathe_sword) && m_chance(900)) return screen.first(Role::sheathe_sword);
        if (m_chance(300)) return screen.first(Role::crouch);
        if (m_chance(3000)) return screen.first(Role::pause);
        if (m_chance(50)) return screen.first(Role::jump);
        return nullptr;
    }

    engine::Random m_random;
    bool m_keys = true;
    bool m_touch = true;
    float m_direction = 0.0f;
    long m_steer_left = 0;
    std::vector<Held> m_held;
    long m_air_jump_in = 0;
    long m_decided = -1;
};

// The box a bear must stay in: what the solid colliders and the kill floors
// near the plane of play span, with room above for the highest jump.
struct LevelBounds {
    engine::Vec2 lo{0.0f};
    engine::Vec2 hi{0.0f};

    bool contains(const engine::Vec3& p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

std::optional<LevelBounds> level_bounds(const engine::Scene& scene) {
    std::optional<engine::WorldBox> all;
    std::function<void(const engine::Object&)> visit = [&](const engine::Object& o) {
        if (!o.active_in_hierarchy()) return;
        bool bounding = o.get<game::collide_death>() != nullptr;
        for (const engine::Collider* c : o.get_all<engine::Collider>()) bounding = bounding || !c->is_trigger;
        if (const auto box = bounding ? engine::collider_box(o, false) : std::nullopt;
            box && box->hi.z >= -k_slab && box->lo.z <= k_slab) {
            if (!all) all = box;
            all->lo = glm::min(all->lo, box->lo);
            all->hi = glm::max(all->hi, box->hi);
        }
        for (const auto& child : o.children()) visit(*child);
    };
    for (const auto& root : scene.roots()) visit(*root);
    if (!all) return std::nullopt;
    return LevelBounds{{all->lo.x - k_side_margin, all->lo.y - k_floor_margin},
                       {all->hi.x + k_side_margin, all->hi.y + k_headroom}};
}

// What a run has met so far.
struct RunCount {
    long frames = 0;
    long deaths = 0;
    long scene_loads = 0;
    bool finished = false;
    // How far along the bear got, against the level's right end: what the run covered.
    float furthest = -INFINITY;
    float level_end = 0.0f;
};

// Checks after every frame what must always hold in a level.
class LevelWatch {
public:
    explicit LevelWatch(std::string level) : m_level(std::move(level)) {}

    // What broke, if anything.
    std::optional<std::string> check(engine::Engine& engine, const Screen& screen, RunCount& count) {
        const engine::Scene* scene = engine.scene();
        if (!scene || scene->name() != m_level)
            return "the run left " + m_level + " for " + (scene ? scene->name() : std::string("no scene"));
        const unsigned long long serial = scene->roots().empty() ? 0 : scene->roots().front()->serial();
        if (serial != m_scene_serial) {
            m_scene_serial = serial;
            m_bounds = level_bounds(*scene);
            ++count.scene_loads;
            m_dead = false;
        }
        if (!m_bounds) return m_level + " has no solid colliders to bound it";
        if (screen.not_finite)
            return screen.not_finite->path() + " is at " + describe(screen.not_finite->transform().position());

        const engine::Object* bear = scene->find("Player");
        const engine::Object* ragdoll = scene->find("Bear_RAGDOLL");
        if (!bear) return "the level has no Player";
        const bool dead = ragdoll && ragdoll->active_in_hierarchy();
        if (dead && !m_dead) ++count.deaths;
        m_dead = dead;
        count.level_end = m_bounds->hi.x;
        if (bear->active_in_hierarchy()) count.furthest = std::max(count.furthest, bear->transform().position().x);
        if (bear->active_in_hierarchy() && !m_bounds->contains(bear->transform().position())) {
            std::ostringstream s;
            s << "the bear is at " << describe(bear->transform().position()) << ", outside the level (x "
              << m_bounds->lo.x << " to " << m_bounds->hi.x << ", y " << m_bounds->lo.y << " to " << m_bounds->hi.y
              << ")";
            return s.str();
        }

        if (const int lives = game::life_script::Health_int; lives < 0 || lives > 5)
            return "the bear has " + std::to_string(lives) + " lives";
        if (const int saved = game::read(engine.store(), game::keys::health_int); saved < 0 || saved > 5)
            return "\"health_int\" holds " + std::to_string(saved);
        if (const int coins = game::BuyingSystem::money; coins < 0)
            return "the coin balance is " + std::to_string(coins);
        if (const int saved = game::read(engine.store(), game::keys::coins); saved < 0)
            return "\"coins\" holds " + std::to_string(saved);
        if (const int kits = game::read(engine.store(), game::keys::medic); kits < 0)
            return "\"medic\" holds " + std::to_string(kits);

        if (screen.first(Role::finish)) count.finished = true;
        // A death zone reloads the level by itself a second after the fall; a
        // pause holds that second, and its panel goes on.
        const bool way_back = screen.first(Role::revive) || screen.first(Role::resume) || screen.first(Role::restart);
        m_dead_frames = dead && !way_back ? m_dead_frames + 1 : 0;
        if (m_dead_frames > k_grace_frames) return "the bear is dead and no revive control shows";
        bool moving_on = screen.joystick && !dead;
        for (const Control& c : screen.controls) moving_on = moving_on || moves_the_game_on(c.role);
        m_stuck_frames = moving_on ? 0 : m_stuck_frames + 1;
        if (m_stuck_frames > k_grace_frames) return "no control on screen moves the game on";
        return std::nullopt;
    }

private:
    std::string m_level;
    unsigned long long m_scene_serial = 0;
    std::optional<LevelBounds> m_bounds;
    bool m_dead = false;
    long m_dead_frames = 0;
    long m_stuck_frames = 0;
};

// The level number a level's name carries ("LVL_07" is 7), which the level
// controller reloads it by after a death.
std::optional<int> level_number(const std::string& level) {
    if (!level.starts_with("LVL_")) return std::nullopt;
    int n = 0;
    std::istringstream in(level.substr(4));
    if (!(in >> n) || !in.eof()) return std::nullopt;
    return n;
}

// A fresh install that has just chosen the level, as a player who got here
// might have it: the sword bought or not, a kit or two or none.
ReplayStart start_of_run(const std::string& level, std::uint32_t seed) {
    ReplayStart start;
    start.scene = level;
    start.seed = seed;
    start.clock_seconds = k_start_clock;
    start.date_pattern = "%m/%d/%y %H:%M:%S";
    engine::Random pick(seed ^ 0x5eedu);
    if (const auto n = level_number(level)) start.keys.push_back({std::string(game::keys::scene_int.name), *n});
    start.keys.push_back({std::string(game::keys::sword.name), pick.range(0, 2)});
    start.keys.push_back({std::string(game::keys::medic.name), pick.range(0, 3)});
    return start;
}

struct RunResult {
    RunCount count;
    std::optional<std::string> fault;
    std::string final_state;
};

std::optional<RunResult> explore_once(const RunOptions& options, std::uint32_t seed, long frames,
                                      const std::filesystem::path& replay_file, std::string& error) {
    game::reset_game_flags();
    engine::Registry registry;
    auto game_engine = game::make_engine(registry,
                                         options.asset_dir.empty() ? std::filesystem::path(BEARBLADE_ASSET_DIR)
                                                                   : std::filesystem::path(options.asset_dir),
                                         seed);
    engine::Engine& engine = *game_engine;
    engine.set_store(engine::Store::in_memory(engine.log()));
    engine.services().set_site_override(options.site);
    const ReplayStart start = start_of_run(options.explore_level, seed);
    write_start_keys(engine.store(), start);
    ReplayClock clock(start, engine.time());
    engine.set_clock(&clock);
    Recorder recorder;
    if (!recorder.open(replay_file.string(), start, error)) return std::nullopt;
    if (!engine.load_scene_now(options.explore_level)) {
        error = "cannot load " + options.explore_level + ": " +
                (engine.log().entries().empty() ? std::string("no reason given") : engine.log().entries().back().text);
        std::string ignored;
        recorder.close(ignored);
        std::filesystem::remove(replay_file);
        return std::nullopt;
    }
    engine.input().set_recorder(&recorder);

    RunResult result;
    RandomPlayer player(seed);
    LevelWatch watch(options.explore_level);
    Screen screen = look(engine);
    while (!result.fault && !result.count.finished && result.count.frames < frames) {
        engine.input().begin_frame();
        player.play(engine, screen, recorder);
        recorder.before_frame(engine);
        engine.frame(k_frame);
        recorder.after_frame(k_frame);
        ++result.count.frames;
        screen = look(engine);
        if (auto fault = watch.check(engine, screen, result.count))
            result.fault = "frame " + std::to_string(result.count.frames) + ": " + *fault;
    }
    engine.input().set_recorder(nullptr);
    engine.set_clock(nullptr);
    if (result.fault) recorder.command("# " + *result.fault);
    if (!recorder.close(error)) return std::nullopt;
    if (!result.fault) std::filesystem::remove(replay_file);
    result.final_state = final_state(engine);
    return result;
}

} // namespace

int run_explorer(const RunOptions& options) {
    const long frames = options.frames.value_or(k_default_frames);
    const auto started = std::chrono::steady_clock::now();
    const auto out_of_time = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >=
               options.explore_seconds.value_or(0.0);
    };
    const std::filesystem::path folder = std::filesystem::path(options.replays_to.empty() ? "." : options.replays_to);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    long runs = 0, frames_played = 0, deaths = 0, finishes = 0, faults = 0;
    for (std::uint32_t seed = options.seed;; ++seed) {
        if (options.explore_seconds ? out_of_time() : runs >= options.explore_runs) break;
        const std::filesystem::path replay =
            folder / (options.explore_level + "-seed-" + std::to_string(seed) + ".replay");
        std::string error;
        const auto result = explore_once(options, seed, frames, replay, error);
        if (!result) {
            std::fprintf(stderr, "bearblade: %s\n", error.c_str());
            return 1;
        }
        ++runs;
        frames_played += result->count.frames;
        deaths += result->count.deaths;
        finishes += result->count.finished;
        std::printf("%s seed %u: %ld frames, %ld deaths, %ld level loads, furthest x %.0f of %.0f%s\n",
                    options.explore_level.c_str(), seed, result->count.frames, result->count.deaths,
                    result->count.scene_loads, result->count.furthest, result->count.level_end,
                    result->count.finished ? ", finished" : "");
        if (result->fault) {
            ++faults;
            std::printf("fault: %s seed %u: %s\nreplay: %s\n%s", options.explore_level.c_str(), seed,
                        result->fault->c_str(), replay.c_str(), result->final_state.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("explored %s: %ld runs, %ld frames, %ld deaths, %ld finishes, %ld faults\n",
                options.explore_level.c_str(), runs, frames_played, deaths, finishes, faults);
    return faults == 0 ? 0 : 1;
}
