#pragma once

#include <string>

namespace engine {

// Plays clips for audio sources, and one music loop. Handles name one play,
// so stopping an old handle never cuts a newer sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Opens the device; false, with the reason, when there is none. Called
    // once, after the first picture is shown, because looking for a device
    // can take a tenth of a second.
    virtual bool start(std::string& error) = 0;
    // Returns a channel handle, or -1 when nothing plays. `volume` is the
    // source's own, under the player's sound volume.
    virtual int play(const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(int channel) = 0;
    virtual bool playing(int channel) const = 0;
    // The player's volumes, 0 to 1: music and every other sound, the ones
    // playing now included.
    virtual void set_volumes(float music, float sound) = 0;
    // Loops `clip` as the music. The clip already looping goes on where it
    // is, so screens that share a loop do not restart it.
    virtual void play_music(const std::string& clip) = 0;
    virtual void stop_music() = 0;
};

// No device: every play is silent and nothing is ever playing.
class SilentAudio final : public AudioBackend {
public:
    bool start(std::string&) override { return true; }
    int play(const std::string&, float, bool) override { return -1; }
    void stop(int) override {}
    bool playing(int) const override { return false; }
    void set_volumes(float, float) override {}
    void play_music(const std::string&) override {}
    void stop_music() override {}
};

} // namespace engine
