/*
 * Checks that volume settings and screen music reach the sound backend. A listening backend is put
 * into the engine's services and keeps the last volumes and, in order, the clips it was told to
 * play. The tests then change settings, load scenes or show hidden objects, and read what arrived.
 */
#include "engine/sound/music.hpp"

#include "engine/services/platform_services.hpp"
#include "engine/sound/audio_source.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps what the sound was told.
class ListeningAudio final : public engine::AudioBackend {
public:
    // Below any real volume, so a backend that was never told its volumes can be recognized.
    float music_volume = -1.0f;
    float sound_volume = -1.0f;
    std::vector<std::string> music;
    bool start(std::string&) override { return true; }
    int play(const std::string&, float, bool) override { return -1; }
    void stop(int) override {}
    bool playing(int) const override { return false; }
    void set_volumes(float m, float s) override {
        music_volume = m;
        sound_volume = s;
    }
    void play_music(const std::string& clip) override { music.push_back(clip); }
    // A stop goes into the same list as an empty name, so an unexpected stop would break the
    // comparisons.
    void stop_music() override { music.push_back(""); }
};

TEST(Volumes, AChangeReachesTheSoundAtOnceAndASoundPutInLaterHearsItToo) {
    test::Harness h;
    auto& audio = h.engine().services().use_audio(std::make_unique<ListeningAudio>());
    // No setting has changed yet: putting the backend in is enough to give it the current volumes.
    EXPECT_FLOAT_EQ(audio.music_volume, engine::Settings{}.music_volume);
    engine::Settings s = h.engine().settings();
    s.music_volume = 0.2f;
    s.sound_volume = 0.6f;
    h.engine().change_settings(s);
    EXPECT_FLOAT_EQ(audio.music_volume, 0.2f);
    EXPECT_FLOAT_EQ(audio.sound_volume, 0.6f);
    // This takes the first backend's place, so from here on only the new reference is read.
    auto& later = h.engine().services().use_audio(std::make_unique<ListeningAudio>());
    EXPECT_FLOAT_EQ(later.music_volume, 0.2f);
    EXPECT_FLOAT_EQ(later.sound_volume, 0.6f);
}

TEST(Music, EachScreenAsksForItsLoopAndAHiddenOneWaitsUntilShown) {
    test::Harness h;
    auto& audio = h.engine().services().use_audio(std::make_unique<ListeningAudio>());
    h.load_text(R"({"objects": [{"name": "Music", "components": [{"type": "Music", "clip": "menu_loop.ogg"}]},
        {"name": "Later", "active": false, "components": [{"type": "Music", "clip": "level_loop.ogg"}]}]})");
    EXPECT_EQ(audio.music, std::vector<std::string>{"menu_loop.ogg"});
    // Showing the object is what makes it ask. The new loop follows the old one directly, with no
    // stop recorded between them.
    h.object("Later").set_active(true);
    EXPECT_EQ(audio.music, (std::vector<std::string>{"menu_loop.ogg", "level_loop.ogg"}));
}

// Headless, the game's screens play their music into silence.
TEST(Music, TheGamesScreensHaveMusicAndPlaySilentlyHeadless) {
    for (const char* scene : {"MENU", "SHOP", "REWARDS", "LVL_01"}) {
        SCOPED_TRACE(scene);
        test::Harness h;
        // Has to be in place before the scene loads, since that is when the music is asked for.
        auto& audio = h.engine().services().use_audio(std::make_unique<ListeningAudio>());
        h.load(scene);
        // One request for each screen; it also guards front() below against an empty list.
        ASSERT_EQ(audio.music.size(), 1u);
        EXPECT_TRUE(audio.music.front().ends_with("_loop.ogg"));
        // This harness keeps its headless sound. Nothing is compared: the scene only has to load
        // and run two frames.
        test::Harness silent;
        silent.load(scene);
        silent.frames(2);
    }
}

} // namespace
