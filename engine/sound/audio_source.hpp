#pragma once

#include "engine/core/component.hpp"

#include <string>

namespace engine {

// Plays clips; the sound itself comes from the platform's audio backend,
// which is silent in a headless run.
class AudioSource final : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& type);

    std::string clip; // file name under assets/sounds/
    float volume = 1.0f;
    bool loop = false;
    bool play_on_awake = false;
    // A spatial sound is heard from the scene's active listener: at full
    // volume within `min_distance`, fading to nothing at `max_distance`.
    bool spatial = false;
    float min_distance = 15.0f;
    float max_distance = 40.0f;

    void play();
    void stop();
    void set_clip(std::string c) { clip = std::move(c); }
    bool is_playing() const;
    // Times play() was called; a headless run can check a sound was asked for.
    int play_count() const { return m_play_count; }
    // The volume the scene hears this source at, from where its listener is now.
    float heard_volume() const;

    void on_built() override;
    void on_activation_changed(bool active) override;

private:
    int m_channel = -1;
    int m_play_count = 0;
};

} // namespace engine
