/*
 * Protects players' existing saves: each key must still read what was stored under its literal
 * name and type. write_players_save() fills a folder through the raw store, SavedKeys opens that
 * folder as the harness's store, and the tests read it back through the typed keys and through
 * real scenes. The last test uses an empty harness instead, to check how defaults are created.
 */
#include "game/state/saved_keys.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/button.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace keys = game::keys;
using game::SavedKey;

template <class T>
struct Saved {
    const SavedKey<T>& key;
    // The name is spelled out here and not taken from key, so renaming a key in the header fails
    // the test instead of cutting players off from their progress.
    const char* stored_as;
    T value;
};

// A player's progress as the game saved it before its keys had one home:
// every key under its literal name and type.
const std::vector<Saved<int>> k_ints = {
    {keys::scene_int, "scene_int", 1},
    {keys::panel1, "panel1", 1},
    {keys::panel2, "panel2", 0},
    {keys::panel3, "panel3", 1},
    {keys::level_finish, "level_finish", 2},
    {keys::exit, "exit", 4},
    {keys::health_int, "health_int", 3},
    {keys::medic, "medic", 2},
    {keys::medic_true, "medic_true", 1},
    {keys::sword, "sword", 1},
    {keys::chkpoint, "chkpoint", 1},
    {keys::box[0], "box1", 1},
    {keys::box[1], "box2", 0},
    {keys::box[2], "box3", 1},
    {keys::box[3], "box4", 1},
    {keys::box[4], "box5", 1},
    {keys::flyrug, "flyrug", 1},
    {keys::coins, "coins", 1234},
    {keys::count_ads_int, "count_ads_int", 7},
    {keys::spin_unpaid, "spin_unpaid", 50},
    {keys::LastReward, "LastReward", 3},
    {keys::DebugTime, "DebugTime", 48},
    {keys::rate, "rate", 2},
    {keys::MY_REWARD_KEY, "MY_REWARD_KEY", 90},
    {keys::review, "review", 1},
    {keys::privacy, "privacy", 1},
    {keys::sceneplaygames_int, "sceneplaygames_int", 5},
};
const std::vector<Saved<float>> k_floats = {{keys::x, "x", 30.0f}, {keys::y, "y", 0.25f}, {keys::z, "z", 0.0f}};
const std::vector<Saved<std::string_view>> k_texts = {
    {keys::klikdate_rewards, "klikdate_rewards", "12/23/2026 5:40:12 AM"},
    {keys::LastRewardTime, "LastRewardTime", "2026-12-22T06:00:00.0000000+00:00"},
};

// A fatal assertion needs a function that returns void, so this cannot sit directly in the
// SaveFolder constructor.
void write_players_save(const std::filesystem::path& dir) {
    engine::Log log;
    const auto store = engine::Store::open(dir, log);
    ASSERT_NE(store, nullptr);
    for (const auto& s : k_ints) store->write_int(s.stored_as, s.value);
    for (const auto& s : k_floats) store->write_float(s.stored_as, s.value);
    for (const auto& s : k_texts) store->write_string(s.stored_as, s.value);
    // The values must be on disk before this store closes, because the fixture opens the folder
    // again with a store of its own.
    store->flush();
}

// The save folder outlives the game that has it open.
struct SaveFolder {
    // path is declared further down but is initialised before the constructor body runs, so the
    // folder exists by now.
    SaveFolder() { write_players_save(path); }
    ~SaveFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path = test::make_temp_dir("saved-keys");
};

class SavedKeys : public ::testing::Test {
protected:
    void SetUp() override { h.engine().set_store(engine::Store::open(save.path, h.log())); }
    // Must stay above h: members are destroyed in reverse order, so the harness lets go of its
    // store before the folder is removed.
    SaveFolder save;
    test::Harness h;
};

TEST_F(SavedKeys, EveryKeyReadsBackWhatWasSavedUnderItsName) {
    for (const auto& s : k_ints) EXPECT_EQ(game::read(h.store(), s.key), s.value) << s.stored_as;
    for (const auto& s : k_floats) EXPECT_EQ(game::read(h.store(), s.key), s.value) << s.stored_as;
    for (const auto& s : k_texts) EXPECT_EQ(game::read(h.store(), s.key), s.value) << s.stored_as;
    // 27 ints, 3 floats and 2 texts make 32 entries; a larger number would mean that reading a key
    // had created another one.
    EXPECT_EQ(h.store().size(), k_ints.size() + k_floats.size() + k_texts.size());
}

TEST_F(SavedKeys, APlayersSaveResumesTheLevelAndTheLevelSelectAsSaved) {
    h.load("LVL_01");
    h.frames(1);
    int icons = 0;
    for (int i = 1; i <= 5; ++i) icons += h.active("HUD/Lives/life0" + std::to_string(i)) ? 1 : 0;
    // health_int was saved as 3, so three of the five life icons are lit.
    EXPECT_EQ(icons, 3);
    EXPECT_EQ(h.text("HUD/Medic/Count"), "2");
    EXPECT_FALSE(h.active("MedicKit"));
    const engine::Vec3 bear = h.object("Player").transform().position();
    EXPECT_FLOAT_EQ(bear.x, 30.0f);
    // The saved height is 0.25, and the bear is placed one unit above it.
    EXPECT_FLOAT_EQ(bear.y, 1.25f);

    h.load("LEVEL");
    h.frames(1);
    const auto open = [&](const char* button) {
        return h.object(std::string("Canvas/LevelSelect/Levels/") + button).get<engine::Button>()->interactable;
    };
    // level_finish was saved as 2: the third level is open and the fourth is still locked.
    // Likewise panel1 is 1 and loses its cover, while panel2 is 0 and keeps it.
    EXPECT_TRUE(open("Button_03"));
    EXPECT_FALSE(open("Button_04"));
    EXPECT_FALSE(h.active("Canvas/LevelSelect/Panel1Cover"));
    EXPECT_TRUE(h.active("Canvas/LevelSelect/Panel2Cover"));
    // Nothing the player had was overwritten by a default.
    for (const auto& s : k_ints) EXPECT_EQ(h.store().read_int(s.stored_as, -1), s.value) << s.stored_as;
}

TEST(SavedKeysCreate, AnAbsentKeyGetsItsDefaultFlushedAndAPresentOneIsKept) {
    test::Harness h;
    // The default must reach the disk within this call, hence the check for zero pending changes.
    // A stored 2 must then win over the default 5.
    EXPECT_EQ(game::load_or_create(h.store(), keys::health_int), 5);
    EXPECT_TRUE(h.store().exists("health_int"));
    EXPECT_EQ(h.store().pending_changes(), 0u);
    h.store().write_int("health_int", 2);
    EXPECT_EQ(game::load_or_create(h.store(), keys::health_int), 2);
    EXPECT_EQ(h.store().read_int("health_int"), 2);
}

} // namespace
