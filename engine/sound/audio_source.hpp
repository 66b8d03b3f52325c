#pragma once

#include "engine/core/component.hpp"

#include <string>

namespace engine {

// Plays clips; the sound itself comes from the platform's audio backend,
// which is silent in a headless run.
class AudioSource final : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& type);

    std::string clip;  // file name under assets/sounds/
    float volume = 1.0f;
    bool loop = false;
    bool play_on_awake = false;

    void play();
    void stop();
    void set_clip(std::string c) { clip = std::move(c); }
    bool is_playing() const;
    // Times play() was called; a headless run can check a sound was asked for.
    int play_count() const { return m_play_count; }

    void on_built() override;
    void on_activation_changed(bool active) override;

private:
    int m_channel = -1;
    int m_play_count = 0;
};

} // namespace engine
