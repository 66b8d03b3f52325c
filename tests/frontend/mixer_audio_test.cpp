/*
 * Plays real clip files through the mixer and checks the life of a handle: play returns zero or
 * more for a sound that started, playing reports on it and stop ends it. A clip that cannot be
 * played gives -1 and a logged warning instead. The fixture builds a new log and mixer for each
 * test and starts the mixer before the test body runs.
 */
#include "engine/audio/mixer_audio.hpp"

#include "tests/support/test_paths.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// SDL's dummy driver plays into nothing, so the mixer runs without a device.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before start, because SDL reads the variable when its audio is initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(audio.start(error)) << error;
    }
    engine::Log log;
    // Declared after log, which it is built from; members are destroyed in reverse order, so the
    // log outlives the mixer.
    engine::MixerAudio audio{log, test::asset_dir() / "sounds"};
};

TEST_F(MixerAudioTest, PlaysTheGamesClipsAndStopsThem) {
    for (const char* clip : {"jump.wav", "pickup.wav", "hit.wav", "click.wav", "slash.wav"}) {
        const int h = audio.play(clip, 0.5f, true);
        ASSERT_GE(h, 0) << clip << ": " << (log.entries().empty() ? "" : log.entries().back().text);
        EXPECT_TRUE(audio.playing(h)) << clip;
        audio.stop(h);
        EXPECT_FALSE(audio.playing(h)) << clip;
    }
}

// A handle whose channel has moved on to another sound must not stop that sound.
TEST_F(MixerAudioTest, OldHandlesNeverTouchANewerSound) {
    std::vector<int> handles;
    for (int i = 0; i < 40; ++i) {
        // Stopping the previous sound frees its channel, so 40 rounds can reuse channels and leave
        // 39 stale handles.
        if (!handles.empty()) audio.stop(handles.back());
        handles.push_back(audio.play("click.wav", 1.0f, true));
    }
    const int latest = handles.back();
    for (std::size_t i = 0; i + 1 < handles.size(); ++i) audio.stop(handles[i]);
    EXPECT_TRUE(audio.playing(latest));
}

TEST_F(MixerAudioTest, MissingOrUnsafeClipsAreSilentWithAWarningOnce) {
    for (const char* clip : {"nothing_here.wav", "../scenes/MENU.json", "/etc/passwd", ""}) {
        log.clear();
        EXPECT_EQ(audio.play(clip, 1.0f, false), -1) << clip;
        EXPECT_EQ(audio.play(clip, 1.0f, false), -1) << clip;
        // Two failed plays, one entry; the log is cleared per clip, so the count belongs to this
        // clip alone.
        EXPECT_EQ(log.entries().size(), 1u) << clip;
        EXPECT_FALSE(audio.playing(-1));
    }
}

} // namespace
