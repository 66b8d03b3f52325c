// One physics step of a level-sized world: 200 static boxes, the player's
// capsule walking back and forth, 10 dynamic crates and 20 trigger volumes.
// Goal: <= 30 us per step. Measured with the crates settled (asleep, as in a
// level most of the time) and with all of them kept awake, the worst case.
// Also the player motor's two queries per step.
#include "engine/physics/physics_world.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/registry.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using Json = nlohmann::json;

Json object(const std::string& name, Vec3 pos, Json components) {
    return {{"name", name}, {"position", {pos.x, pos.y, pos.z}}, {"components", std::move(components)}};
}

Json box(Vec3 size, bool trigger = false) {
    return {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}, {"is_trigger", trigger}};
}

struct Level {
    engine::Registry registry;
    std::unique_ptr<engine::Engine> engine;
    engine::PhysicsWorld* world = nullptr;
    engine::Rigidbody* player = nullptr;
    std::vector<engine::Rigidbody*> crates;
    float walk = 5.0f;
    int step_count = 0;

    Level() {
        engine::register_all_types(registry);
        engine::Engine::Config config;
        config.registry = &registry;
        engine = std::make_unique<engine::Engine>(config);
        engine::install_engine_systems(*engine);

        Json objects = Json::array();
        objects.push_back(object("ground", {100, -0.5f, 0}, Json::array({box({220, 1, 6})})));
        // Platforms, steps and walls along the course.
        for (int i = 0; i < 199; ++i) {
            const float x = static_cast<float>(i);
            objects.push_back(object("block" + std::to_string(i), {x, 2.0f + static_cast<float>(i % 7), (i % 3) - 1.0f},
                                     Json::array({box({0.9f, 0.5f, 1.0f})})));
        }
        for (int i = 0; i < 20; ++i)
            objects.push_back(
                object("zone" + std::to_string(i), {2.0f + 1.5f * i, 1, 0}, Json::array({box({1, 2, 2}, true)})));
        for (int i = 0; i < 10; ++i)
            objects.push_back(object("crate" + std::to_string(i), {40.0f + 1.5f * i, 0.5f, 0},
                                     Json::array({Json{{"type", "Rigidbody"}, {"mass", 5}}, box({1, 1, 1})})));
        objects.push_back(object(
            "Player", {5, 0, 0},
            Json::array(
                {Json{{"type", "Rigidbody"},
                      {"freeze_rotation_x", true},
                      {"freeze_rotation_y", true},
                      {"freeze_rotation_z", true}},
                 Json{{"type", "CapsuleCollider"}, {"height", 1.8}, {"radius", 0.3}, {"center", {0, 0.9, 0}}}})));
        if (!engine->load_scene_document("BENCH", Json{{"objects", objects}}))
            throw std::runtime_error(engine->log().entries().back().text);
        world = engine::physics_world(*engine->scene());
        player = engine->scene()->find("Player")->get<engine::Rigidbody>();
        for (int i = 0; i < 10; ++i)
            crates.push_back(engine->scene()->find("crate" + std::to_string(i))->get<engine::Rigidbody>());
        // Long enough for the crates to land and fall asleep.
        for (int i = 0; i < 200; ++i) step();
    }

    // The player walks over the trigger row and turns round every 4 s.
    void step() {
        if (++step_count % 200 == 0) walk = -walk;
        const Vec3 v = player->velocity();
        player->set_velocity({walk, v.y, 0});
        world->fixed_step(engine::Time::k_fixed_delta);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    const bool keep_awake = state.range(0) != 0;
    for (auto _ : state) {
        if (keep_awake)
            for (engine::Rigidbody* c : level.crates) c->set_velocity(c->velocity());
        level.step();
    }
    state.counters["bodies"] = static_cast<double>(level.world->body_count());
}
BENCHMARK(BM_PhysicsStep)->ArgName("crates_awake")->Arg(0)->Arg(1);

void BM_MotorQueries(benchmark::State& state) {
    Level level;
    engine::RaycastHit hit;
    const Vec3 p = level.player->position();
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.world->raycast(p + Vec3(0, 0.1f, 0), {0, -1, 0}, 0.3f, hit));
        benchmark::DoNotOptimize(level.world->sphere_cast(p + Vec3(0, 0.15f, 0), 0.15f, {0, 1, 0}, 1.65f, hit));
    }
}
BENCHMARK(BM_MotorQueries);

} // namespace
