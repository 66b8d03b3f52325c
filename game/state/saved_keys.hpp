#pragma once

#include "engine/store/store.hpp"

#include <array>
#include <string>
#include <string_view>

namespace game {

// A key of the saved progress store. Name and type are what players' save
// files hold, so neither may ever change. `created_as` is what the script that
// creates the key writes when it finds it absent; for a key no script creates,
// it is the store's own default, which is what every reader gets while a key
// is absent.
template <class T>
struct SavedKey {
    std::string_view name;
    T created_as;
};

// Every key of the store, named once.
namespace keys {

// Level flow.
inline constexpr SavedKey<int> scene_int{"scene_int", 0};       // level last chosen; 20 after rewards
inline constexpr SavedKey<int> panel1{"panel1", 0};             // levels 7 to 12 bought
inline constexpr SavedKey<int> panel2{"panel2", 0};             // levels 13 to 18 bought
inline constexpr SavedKey<int> panel3{"panel3", 0};             // the shop's third group bought
inline constexpr SavedKey<int> level_finish{"level_finish", 0}; // level select buttons 2 to 6 open
inline constexpr SavedKey<int> levels_done{"levels_done", 0};   // one bit a level finished, level 1 lowest
inline constexpr SavedKey<int> exit{"exit", 1};                 // claim control presses, up to 6

// Player.
inline constexpr SavedKey<int> health_int{"health_int", 5};
inline constexpr SavedKey<int> medic{"medic", 0};           // kits owned
inline constexpr SavedKey<int> medic_true{"medic_true", 0}; // a kit of the current level taken
inline constexpr SavedKey<int> sword{"sword", 0};           // sword bought
inline constexpr SavedKey<int> chkpoint{"chkpoint", 0};     // last checkpoint passed, 0 for none
// The level scene that checkpoint is in; empty (as saves from before it was
// kept) lets any level resume it.
inline constexpr SavedKey<std::string_view> chkpoint_scene{"chkpoint_scene", ""};
inline constexpr SavedKey<float> x{"x", 0.0f}; // where the bear passed it
inline constexpr SavedKey<float> y{"y", 0.0f};
inline constexpr SavedKey<float> z{"z", 0.0f};

// World and rewards.
inline constexpr std::array<SavedKey<int>, 5> box{// chest N of the current level opened
                                                  {{"box1", 0}, {"box2", 0}, {"box3", 0}, {"box4", 0}, {"box5", 0}}};
inline constexpr SavedKey<int> flyrug{"flyrug", 0}; // 1: the rug waits at its far end
inline constexpr SavedKey<int> coins{"coins", 0};
inline constexpr SavedKey<int> count_ads_int{"count_ads_int", 0}; // spin-wheel prizes claimed
// Coins of a wheel prize decided but not yet claimed; 0 (as in saves from
// before it was kept) when none waits.
inline constexpr SavedKey<int> spin_unpaid{"spin_unpaid", 0};
inline constexpr SavedKey<std::string_view> klikdate_rewards{"klikdate_rewards", ""}; // local date-time text
inline constexpr SavedKey<std::string_view> LastRewardTime{"LastRewardTime", ""};     // ISO 8601
inline constexpr SavedKey<int> LastReward{"LastReward", 0};                           // calendar day, 0 for none
inline constexpr SavedKey<int> DebugTime{"DebugTime", 0};                             // clock offset in hours
inline constexpr SavedKey<int> rate{"rate", 0};                                       // daily rewards claimed, up to 3
inline constexpr SavedKey<int> MY_REWARD_KEY{"MY_REWARD_KEY", 0};

// Services.
inline constexpr SavedKey<int> review{"review", 0};
inline constexpr SavedKey<int> privacy{"privacy", 0};
inline constexpr SavedKey<int> sceneplaygames_int{"sceneplaygames_int", 1}; // highest level reported

} // namespace keys

// Reads give the store's default (0, 0.0, empty) while the key is absent.
inline int read(const engine::Store& store, const SavedKey<int>& key) { return store.read_int(key.name); }
inline float read(const engine::Store& store, const SavedKey<float>& key) { return store.read_float(key.name); }
inline std::string read(const engine::Store& store, const SavedKey<std::string_view>& key) {
    return store.read_string(key.name);
}

// Writes are seen at once; they last once the store is flushed.
inline void write(engine::Store& store, const SavedKey<int>& key, int value) { store.write_int(key.name, value); }
inline void write(engine::Store& store, const SavedKey<float>& key, float value) { store.write_float(key.name, value); }
inline void write(engine::Store& store, const SavedKey<std::string_view>& key, std::string_view value) {
    store.write_string(key.name, value);
}

template <class T>
bool exists(const engine::Store& store, const SavedKey<T>& key) {
    return store.exists(key.name);
}

// The create-if-absent load: an absent key gets `created_as`, flushed at
// once, and the stored value is read back.
inline int load_or_create(engine::Store& store, const SavedKey<int>& key) {
    if (!store.exists(key.name)) {
        store.write_int(key.name, key.created_as);
        store.flush();
    }
    return store.read_int(key.name);
}

} // namespace game
