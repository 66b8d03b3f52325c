/*
 * Checks how settings are saved, loaded, repaired and clamped. The file tests each work in a
 * temporary folder with their own log, since a load is judged by the settings it gives, the
 * warnings it logs and the files it leaves behind. Damage costs only the fields it touches: they
 * fall back to defaults, the damaged file is kept under another name and a whole one is written in
 * its place. The last tests need no such fixture: one clamps values in memory, the other carries a
 * change from one engine run to the next.
 */
#include "engine/settings/settings.hpp"

#include "engine/core/log.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode here and in write_file keeps line endings as they are, so a kept file can be
// compared byte for byte.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unnamed stream closes at the end of the statement, so the file is complete before anything
// loads it.
void write_file(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Matches the start of the name only, as what follows "corrupt-" is not fixed for the tests.
std::vector<fs::path> kept_aside(const fs::path& folder) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("settings.json.corrupt-")) out.push_back(entry.path());
    return out;
}

// Counts warnings alone; entries of other levels do not add to the number.
int warnings(const engine::Log& log) {
    int n = 0;
    for (const auto& e : log.entries()) n += e.level == engine::LogLevel::Warning ? 1 : 0;
    return n;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }
    // Must be declared before file, which is built from it when the members are initialized in
    // order.
    fs::path folder = test::make_temp_dir("settings");
    fs::path file = folder / "settings.json";
    engine::Log log;
};

TEST_F(SettingsFileTest, WhatIsWrittenIsReadBackAndNoTemporaryFileStays) {
    // A value set here has to differ from its default, or a field lost in writing or reading would
    // go unnoticed.
    engine::Settings s;
    s.music_volume = 0.3f;
    s.sound_volume = 0.0f;
    s.fullscreen = true;
    s.vsync = false;
    s.frame_counter = true;
    s.frame_cap = "120";
    s.key_hints = false;
    s.shadows = false;
    s.touch_size = 1.4f;
    s.touch_opacity = 0.5f;
    s.window_width = 900;
    s.window_height = 600;
    s.bindings.bind_key(engine::InputAction::jump, "K");
    s.bindings.bind_pad_button(engine::InputAction::pause, "y");
    ASSERT_TRUE(engine::save_settings_file(file, s, log));
    EXPECT_EQ(engine::load_settings_file(file, log), s);
    EXPECT_TRUE(log.entries().empty());
    // The save goes through a temporary file beside the real one, which must be gone once it
    // succeeds.
    EXPECT_FALSE(fs::exists(folder / "settings.json.tmp"));
}

// A file written before an action existed may hold that action's default
// key for another: the player's binding stands, the key is not shared.
TEST_F(SettingsFileTest, AKeyBoundInAnOlderFileIsNotTakenByANewActionsDefault) {
    std::ofstream(file) << R"({"keys": {"jump": ["E"]}, "pad_buttons": {"jump": ["x"]}})";
    const engine::Settings s = engine::load_settings_file(file, log);
    // Counts the actions whose list holds the name. A count of 1 means the new action's default
    // gave way instead of sharing the key.
    const auto held_by = [](const auto& lists, const std::string& name) {
        return std::count_if(lists.begin(), lists.end(),
                             [&](const auto& l) { return std::find(l.begin(), l.end(), name) != l.end(); });
    };
    EXPECT_EQ(s.bindings.action_of_key("E"), engine::InputAction::jump);
    EXPECT_EQ(held_by(s.bindings.keys, "E"), 1);
    EXPECT_EQ(held_by(s.bindings.pad_buttons, "x"), 1);
    // The file does not mention medic and nobody else holds M, so its default is filled in.
    EXPECT_EQ(s.bindings.action_of_key("M"), engine::InputAction::medic) << "the other new defaults stay";
}

// The player gave jump's one default to pause and wrote no jump: jump takes a
// free one of pause's defaults, so it keeps a control and the file as written
// back reads without a warning.
TEST_F(SettingsFileTest, AnActionStrippedOfItsDefaultsTakesAFreeOneOfTheTakers) {
    std::ofstream(file) << R"({"keys": {"pause": ["Space"]}, "pad_buttons": {"pause": ["a"]}})";
    const engine::Settings s = engine::load_settings_file(file, log);
    EXPECT_EQ(s.bindings.action_of_key("Space"), engine::InputAction::pause);
    // The lists are indexed by the action's number. Pause's list in the file replaces its
    // defaults, which leaves P and start free for jump.
    EXPECT_EQ(s.bindings.keys[static_cast<std::size_t>(engine::InputAction::jump)], std::vector<std::string>{"P"});
    EXPECT_EQ(s.bindings.pad_buttons[static_cast<std::size_t>(engine::InputAction::jump)],
              std::vector<std::string>{"start"});
    // Cleared so that the check below covers only the save and the second load.
    log.clear();
    ASSERT_TRUE(engine::save_settings_file(file, s, log));
    EXPECT_EQ(engine::load_settings_file(file, log), s);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
}

// A missing file is the normal first run, not damage, so nothing is logged.
TEST_F(SettingsFileTest, NoFileGivesTheDefaultsQuietly) {
    EXPECT_EQ(engine::load_settings_file(file, log), engine::Settings{});
    EXPECT_TRUE(log.entries().empty());
}

// Each bad field falls back alone, names the file and itself in one warning,
// and the damaged file is kept aside while a whole one takes its place.
TEST_F(SettingsFileTest, DamagedFieldsFallBackToTheirDefaultsAndTheFileIsKeptAside) {
    // One damaged file per case: its text, the words its warning must hold and a check of the
    // settings read. The checks are lambdas without captures, so they convert to plain function
    // pointers.
    const struct Case {
        const char* text;
        const char* named; // in the warning
        void (*check)(const engine::Settings&);
    } cases[] = {
        {"{\"music_volume\": 0.5,", "is not a JSON object",
         [](const engine::Settings& s) { EXPECT_EQ(s, engine::Settings{}); }},
        {"", "is not a JSON object", [](const engine::Settings& s) { EXPECT_EQ(s, engine::Settings{}); }},
        {"[0.5]", "is not a JSON object", [](const engine::Settings& s) { EXPECT_EQ(s, engine::Settings{}); }},
        {R"({"music_volume": "loud", "sound_volume": 0.3})", "\"music_volume\"",
         [](const engine::Settings& s) {
             // The bad volume falls back while the good one beside it is kept.
             EXPECT_EQ(s.music_volume, engine::Settings{}.music_volume);
             EXPECT_FLOAT_EQ(s.sound_volume, 0.3f);
         }},
        {R"({"sound_volume": -0.5})", "\"sound_volume\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.sound_volume, engine::Settings{}.sound_volume); }},
        {R"({"touch_size": 9, "fullscreen": true})", "\"touch_size\"",
         [](const engine::Settings& s) {
             // A size out of range in a file gives the default, not the nearest limit as clamped()
             // would give.
             EXPECT_EQ(s.touch_size, engine::Settings{}.touch_size);
             EXPECT_TRUE(s.fullscreen);
         }},
        {R"({"touch_opacity": 0})", "\"touch_opacity\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.touch_opacity, engine::Settings{}.touch_opacity); }},
        {R"({"vsync": 0})", "\"vsync\"", [](const engine::Settings& s) { EXPECT_TRUE(s.vsync); }},
        {R"({"frame_cap": "90"})", "\"frame_cap\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.frame_cap_rate(), 0); }},
        {R"({"window": [10, 10]})", "\"window\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.window_width, engine::Settings{}.window_width); }},
        {R"({"window": [1280.5, 720]})", "\"window\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.window_width, engine::Settings{}.window_width); }},
        {R"({"window": [1280, 100000]})", "\"window\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.window_height, engine::Settings{}.window_height); }},
        {R"({"keys": {"jump": [42], "left": ["J"]}})", "\"keys.jump\"",
         [](const engine::Settings& s) {
             // Index 0 is left and index 4 is jump: the bad jump list gets its default back, and
             // left still gets its J.
             EXPECT_EQ(s.bindings.keys[0], std::vector<std::string>{"J"});
             EXPECT_EQ(s.bindings.keys[4], engine::Bindings::defaults().keys[4]);
         }},
        {R"({"pad_buttons": {"fly": ["x"]}})", "\"pad_buttons.fly\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.bindings, engine::Bindings::defaults()); }},
        // An empty list would leave the action with no control at all.
        {R"({"keys": {"jump": []}})", "\"keys.jump\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.bindings, engine::Bindings::defaults()); }},
        {R"({"pad_buttons": {"jump": ["a", "b", "x", "y", "start"]}})", "\"pad_buttons.jump\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.bindings, engine::Bindings::defaults()); }},
        {R"({"keys": ["Space"]})", "\"keys\"",
         [](const engine::Settings& s) { EXPECT_EQ(s.bindings, engine::Bindings::defaults()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case needs an empty folder, or files kept aside by earlier cases would be counted
        // too.
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.clear();
        write_file(file, c.text);
        const engine::Settings s = engine::load_settings_file(file, log);
        c.check(s);
        // Stops the case here if nothing was logged, because front() below needs an entry. More
        // than one warning is a failure too.
        ASSERT_EQ(warnings(log), 1);
        // This refers into the log, so it must not be used after the clear() further down.
        const std::string& said = log.entries().front().text;
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        const auto aside = kept_aside(folder);
        ASSERT_EQ(aside.size(), 1u);
        // The kept copy is the damaged text unchanged, so nothing the player wrote is lost.
        EXPECT_EQ(read_file(aside.front()), c.text);
        // What was read is now a whole file.
        log.clear();
        // The second load must give the same settings without a warning, which holds only if the
        // first one wrote a repaired file.
        EXPECT_EQ(engine::load_settings_file(file, log), s);
        EXPECT_EQ(warnings(log), 0);
    }
}

TEST_F(SettingsFileTest, AFileTooLargeIsRefusedUnread) {
    // Valid JSON apart from its size: 20 characters, the limit in spaces and a closing brace make
    // 21 over the limit. Only the size can be the reason to refuse it, and the 0.5 must not come
    // through.
    write_file(file, "{\"music_volume\": 0.5" + std::string(engine::k_max_settings_file_size, ' ') + "}");
    EXPECT_EQ(engine::load_settings_file(file, log), engine::Settings{});
    EXPECT_TRUE(log.contains("larger than"));
    EXPECT_EQ(kept_aside(folder).size(), 1u);
}

TEST_F(SettingsFileTest, AFolderThatCannotBeWrittenIsAWarningNotACrash) {
    // The folder "missing" is not created here, and saving must not create it either: it returns
    // false and logs why.
    const fs::path nowhere = folder / "missing" / "settings.json";
    EXPECT_FALSE(engine::save_settings_file(nowhere, engine::Settings{}, log));
    EXPECT_TRUE(log.contains("Settings not saved"));
    EXPECT_FALSE(fs::exists(nowhere));
}

TEST(Settings, OutOfRangeValuesAreClamped) {
    engine::Settings s;
    s.music_volume = 3.0f;
    s.sound_volume = -1.0f;
    s.touch_size = 0.1f;
    s.touch_opacity = 0.0f;
    // Width and height are clamped separately: 5 rises to the smallest width while 100000 drops to
    // the largest side.
    s.window_width = 5;
    s.window_height = 100000;
    const engine::Settings c = s.clamped();
    EXPECT_EQ(c.music_volume, 1.0f);
    EXPECT_EQ(c.sound_volume, 0.0f);
    EXPECT_EQ(c.touch_size, engine::Settings::k_min_touch_size);
    EXPECT_EQ(c.touch_opacity, engine::Settings::k_min_touch_opacity);
    EXPECT_EQ(c.window_width, engine::Settings::k_min_window_width);
    EXPECT_EQ(c.window_height, engine::Settings::k_max_window_side);

    // No number at all: silent, and the controls as laid out, fully seen.
    engine::Settings broken;
    // NaN fails every ordered comparison, so a plain check against the two limits can let it pass.
    // It needs its own replacement value for each field.
    broken.music_volume = broken.sound_volume = broken.touch_size = broken.touch_opacity = NAN;
    const engine::Settings b = broken.clamped();
    EXPECT_EQ(b.music_volume, 0.0f);
    EXPECT_EQ(b.sound_volume, 0.0f);
    EXPECT_EQ(b.touch_size, 1.0f);
    EXPECT_EQ(b.touch_opacity, 1.0f);
}

// The engine keeps every change in its settings file at once.
TEST(Settings, AChangeIsWrittenAtOnceAndReadByTheNextRun) {
    const fs::path folder = test::make_temp_dir("settings-run");
    {
        test::Harness h;
        // The file has to be set before the change, since change_settings writes to it at once.
        h.engine().use_settings_file(folder / "settings.json");
        // A copy is edited and handed back whole, so the fields not touched here keep their
        // values.
        engine::Settings s = h.engine().settings();
        s.touch_opacity = 0.4f;
        s.bindings.bind_key(engine::InputAction::left, "J");
        h.engine().change_settings(s);
        EXPECT_FLOAT_EQ(engine::load_settings_file(folder / "settings.json", h.log()).touch_opacity, 0.4f)
            << "written before the game ends";
    }
    // The first harness is gone by now, so the file is all that can carry the change over to this
    // one.
    test::Harness next;
    next.engine().use_settings_file(folder / "settings.json");
    EXPECT_FLOAT_EQ(next.engine().settings().touch_opacity, 0.4f);
    EXPECT_EQ(next.engine().settings().bindings.action_of_key("J"), engine::InputAction::left);
    fs::remove_all(folder);
}

} // namespace
