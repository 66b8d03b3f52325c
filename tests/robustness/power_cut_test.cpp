#include "engine/store/store.hpp"

#include "engine/core/log.hpp"
#include "tests/support/database_check.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/power_cut_vfs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every key the scenario writes, read back as text so one table holds all types.
const std::vector<std::pair<std::string, char>> k_keys = {
    {"coins", 'i'},      {"sword", 'i'},    {"medic", 'i'}, {"chkpoint", 'i'},         {"x", 'f'},
    {"y", 'f'},          {"z", 'f'},        {"box1", 'i'},  {"klikdate_rewards", 's'}, {"LastRewardTime", 's'},
    {"LastReward", 'i'}, {"scene_int", 'i'}};

std::string value_of(const engine::Store& s, const std::string& key, char type) {
    if (!s.exists(key)) return "<absent>";
    switch (type) {
    case 'i':
        return std::to_string(s.read_int(key));
    case 'f':
        return std::to_string(s.read_float(key));
    default:
        return s.read_string(key);
    }
}

// One step of a session; a scene load fully syncs the store on its way.
struct Step {
    bool scene_load;
    std::function<void(test::Harness&)> run;
};

// What the game does to its store in a session: scene loads, a checkpoint
// passed now and then, purchases and claims, each written and flushed at once.
std::vector<Step> session() {
    auto load = [](const char* scene) {
        return Step{true, [scene](test::Harness& h) {
                        h.load(scene);
                        h.frames(2);
                    }};
    };
    auto checkpoint = [](int n) {
        return Step{false, [n](test::Harness& h) {
                        engine::Store& s = h.store();
                        s.write_int("chkpoint", n);
                        s.write_float("x", 10.5f * n);
                        s.write_float("y", 1.25f + n);
                        s.write_float("z", 0.0f);
                        s.flush();
                    }};
    };
    auto purchase = [](const char* item, int price) {
        return Step{false, [item, price](test::Harness& h) {
                        engine::Store& s = h.store();
                        s.write_int("coins", s.read_int("coins") - price);
                        s.write_int(item, s.read_int(item) + 1);
                        s.flush();
                    }};
    };
    auto claim = [](int day, int prize) {
        return Step{false, [day, prize](test::Harness& h) {
                        engine::Store& s = h.store();
                        s.write_int("coins", s.read_int("coins") + prize);
                        s.write_int("LastReward", day);
                        s.write_string("LastRewardTime", "2026-12-" + std::to_string(10 + day) + "T08:00:00");
                        s.write_string("klikdate_rewards", "12/" + std::to_string(10 + day) + "/2026 8:00:00 AM");
                        s.flush();
                    }};
    };
    const Step chest{false, [](test::Harness& h) {
                         h.store().write_int("box1", 1);
                         h.store().write_int("coins", h.store().read_int("coins") + 50);
                         h.store().flush();
                     }};
    const Step choose_level{false, [](test::Harness& h) {
                                h.store().write_int("scene_int", 1);
                                h.store().flush();
                            }};
    std::vector<Step> steps{load("MENU"), claim(1, 100), load("LEVEL"), choose_level, load("LVL_01")};
    for (int n = 1; n <= 3; ++n) steps.push_back(checkpoint(n));
    steps.insert(steps.end(), {chest, load("REWARDS"), claim(2, 250), purchase("sword", 200), purchase("medic", 60),
                               load("LVL_01")});
    for (int n = 1; n <= 4; ++n) steps.push_back(checkpoint(n));
    steps.insert(steps.end(), {purchase("medic", 60), load("MENU"), claim(3, 400)});
    for (int n = 5; n <= 8; ++n) steps.push_back(checkpoint(n));
    return steps;
}

using Values = std::map<std::string, std::string>;

struct Outcome {
    long operations = 0;
    Values synced;                                        // as the last finished full sync left them
    std::map<std::string, std::set<std::string>> allowed; // those, or a value the key took after
};

// Plays the session on a store in `dir` until the power goes after `cut_after`
// disk operations, then leaves the disk as a power cut would.
Outcome play_until_cut(const fs::path& dir, long cut_after) {
    Outcome out;
    test::PowerCutVfs disk(cut_after);
    {
        test::Harness h;
        auto opened = engine::Store::open(dir, h.log());
        if (!opened) { // the power went while the game was starting
            out.operations = disk.operations();
            disk.restore_durable();
            return out;
        }
        h.engine().set_store(std::move(opened));
        auto sample = [&] {
            Values v;
            for (const auto& [key, type] : k_keys) v[key] = value_of(h.store(), key, type);
            return v;
        };
        for (const Step& step : session()) {
            const Values before = sample();
            step.run(h);
            const Values after = sample();
            if (disk.cut()) break;
            // The sync ran before anything of the new scene, so what was
            // flushed before the load is now on the disk for good.
            if (step.scene_load) {
                out.synced = before;
                for (const auto& [key, v] : before) out.allowed[key] = {v};
            }
            for (const auto& [key, v] : after) out.allowed[key].insert(v);
        }
        h.engine().set_store(nullptr); // closes the file with the power already off
    }
    out.operations = disk.operations();
    disk.restore_durable();
    return out;
}

bool moved_aside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

// Every disk operation of the session is a cut point in turn (every fourth
// unless BEARBLADE_EVERY_CUT is set). After each cut the file opens as it is,
// passes its integrity check, and holds every value of the last full sync.
TEST(PowerCut, TheStoreOpensWholeWithEverythingSyncedAtAnyCut) {
    const fs::path dir = test::make_temp_dir("power-cut");
    const long total = play_until_cut(dir, std::numeric_limits<long>::max()).operations;
    ASSERT_GT(total, 20);
    const long stride = std::getenv("BEARBLADE_EVERY_CUT") ? 1 : 4;
    int cuts = 0;
    for (long cut = 1; cut <= total; cut += stride, ++cuts) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const Outcome o = play_until_cut(dir, cut);
        engine::Log log;
        std::string error;
        auto store = engine::Store::open(dir, log, &error);
        ASSERT_TRUE(store) << "cut " << cut << ": " << error;
        EXPECT_FALSE(moved_aside(dir)) << "cut " << cut;
        for (const auto& [key, type] : k_keys) {
            if (!o.synced.contains(key)) continue;
            const std::string now = value_of(*store, key, type);
            EXPECT_TRUE(o.allowed.at(key).contains(now))
                << "cut " << cut << ": " << key << " is " << now << ", synced as " << o.synced.at(key);
        }
        store.reset();
        EXPECT_EQ(test::integrity_of(dir / "progress.db"), "ok") << "cut " << cut;
    }
    RecordProperty("cut_points", cuts);
    std::cout << "power cuts tried: " << cuts << " of " << total << " disk operations\n";
    fs::remove_all(dir);
}

} // namespace
