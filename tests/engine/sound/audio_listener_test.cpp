/*
 * Checks how the AudioListener and distance decide the volume at which an AudioSource is played. A
 * recording backend takes the place of the real sound, and each test loads the same small scene,
 * plays a spatial and a plain source, and compares the volumes that reached the backend. Spatial
 * sounds need an enabled listener on an active object and fade with distance; plain ones ignore
 * both.
 */
#include "engine/sound/audio_listener.hpp"

#include "engine/services/platform_services.hpp"
#include "engine/sound/audio_source.hpp"
#include "tests/support/harness.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps the volume of every play it is asked for.
class RecordingAudio final : public engine::AudioBackend {
public:
    std::vector<float> volumes;
    bool start(std::string&) override { return true; }
    int play(const std::string&, float volume, bool) override {
        volumes.push_back(volume);
        // Negative, as no sound is started; the tests look only at the volumes.
        return -1;
    }
    void stop(int) override {}
    bool playing(int) const override { return false; }
    void set_volumes(float, float) override {}
    void play_music(const std::string&) override {}
    void stop_music() override {}
};

// Ears at the origin; a spatial source and a plain one, placed by each case.
std::string scene(bool ears_on) {
    // Only the listener's enabled flag varies. Plain stands at 500, far beyond the 30 at which
    // Spatial falls silent, so any fading wrongly applied to it would show.
    return std::string(R"({"objects": [
        {"name": "Ears", "components": [{"type": "AudioListener", "enabled": )") +
           (ears_on ? "true" : "false") + R"(}]},
        {"name": "Spatial", "components": [
            {"type": "AudioSource", "clip": "coin.wav", "volume": 0.8, "spatial": true,
             "min_distance": 10, "max_distance": 30}]},
        {"name": "Plain", "position": [500, 0, 0], "components": [{"type": "AudioSource", "clip": "coin.wav"}]}
    ]})";
}

TEST(AudioListener, SpatialSoundFadesWithDistanceFromTheEars) {
    // Full volume up to 10, then a straight fall to nothing at 30. At 20 that is 0.8 * (30 - 20) /
    // (30 - 10) = 0.4, and at 25 it is 0.8 * 5 / 20 = 0.2.
    const struct {
        float distance;
        float heard;
    } cases[] = {{0.0f, 0.8f}, {10.0f, 0.8f}, {20.0f, 0.4f}, {25.0f, 0.2f}, {30.0f, 0.0f}, {90.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        test::Harness h;
        // The services own the backend and the test keeps a reference. A new harness for each case
        // starts with an empty record.
        auto& audio = h.engine().services().use_audio(std::make_unique<RecordingAudio>());
        h.load_text(scene(true));
        h.object("Spatial").transform().set_position({0.0f, 0.0f, c.distance});
        h.object("Spatial").get<engine::AudioSource>()->play();
        h.object("Plain").get<engine::AudioSource>()->play();
        // Out of hearing nothing reaches the device at all.
        const std::vector<float> expected =
            c.heard > 0.0f ? std::vector<float>{c.heard, 1.0f} : std::vector<float>{1.0f};
        // Must stop on a mismatch, as the loop below indexes both lists.
        ASSERT_EQ(audio.volumes.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(audio.volumes[i], expected[i], 1e-5f);
    }
}

TEST(AudioListener, WithoutEnabledEarsOnlyPlainSoundsAreHeard) {
    test::Harness h;
    auto& audio = h.engine().services().use_audio(std::make_unique<RecordingAudio>());
    h.load_text(scene(false));
    EXPECT_EQ(engine::AudioListener::active(h.scene()), nullptr);
    h.object("Spatial").get<engine::AudioSource>()->play();
    h.object("Plain").get<engine::AudioSource>()->play();
    // Without ears the spatial source is not played at all, rather than played at its own volume.
    EXPECT_EQ(audio.volumes, std::vector<float>{1.0f});

    // Ears on an inactive object hear nothing either.
    auto* ears = h.object("Ears").get<engine::AudioListener>();
    // Enabling comes first so that only the inactive object can be why no listener is found.
    // Making it active again brings the same listener back.
    ears->set_enabled(true);
    h.object("Ears").set_active(false);
    EXPECT_EQ(engine::AudioListener::active(h.scene()), nullptr);
    h.object("Ears").set_active(true);
    EXPECT_EQ(engine::AudioListener::active(h.scene()), ears);
}

} // namespace
