#pragma once

#include "engine/core/log.hpp"
#include "engine/sound/audio_backend.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

typedef struct Mix_Chunk Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: clips are WAV or OGG files under assets/sounds/,
// loaded on first use and kept. A handle names a channel and the play that
// started on it. Silent until started.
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

private:
    Mix_Chunk* chunk(const std::string& clip);
    // The channel of a handle that is still the latest play on it, or -1.
    int channel_of(int handle) const;

    Log& m_log;
    std::filesystem::path m_sound_dir;
    bool m_open = false;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<int> m_serials;
};

} // namespace engine
