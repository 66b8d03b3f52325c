#pragma once

#include "engine/core/log.hpp"
#include "engine/sound/audio_backend.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

typedef struct Mix_Chunk Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Sound through SDL_mixer: clips are WAV or OGG files under assets/sounds/,
// loaded on first use and kept; the music streams from there on the mixer's
// music channel. A handle names a channel and the play that started on it.
// Silent until started; the volumes and music asked for before then apply
// once it starts.
class MixerAudio final : public AudioBackend {
public:
    MixerAudio(Log& log, std::filesystem::path sound_dir) : m_log(log), m_sound_dir(std::move(sound_dir)) {}
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;
    ~MixerAudio() override;

    bool start(std::string& error) override;

    int play(const std::string& clip, float volume, bool loop) override;
    void stop(int handle) override;
    bool playing(int handle) const override;
    void set_volumes(float music, float sound) override;
    void play_music(const std::string& clip) override;
    void stop_music() override;
    // The clip looping as music, or "".
    const std::string& music() const { return m_music_clip; }
    // The volume a handle's channel plays at now, 0 to 1; -1 for a handle that has ended.
    float channel_volume(int handle) const;

private:
    Mix_Chunk* chunk(const std::string& clip);
    // The channel of a handle that is still the latest play on it, or -1.
    int channel_of(int handle) const;

    Log& m_log;
    std::filesystem::path m_sound_dir;
    bool m_open = false;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<int> m_serials;
    // Each channel's own volume, before the player's sound volume.
    std::vector<float> m_own_volumes;
    float m_music_volume = 1.0f;
    float m_sound_volume = 1.0f;
    std::string m_music_clip;
    Mix_Music* m_music = nullptr;
};

} // namespace engine
