/*
 * Plays sounds and music through SDL_mixer. start opens the device and applies the volumes and
 * music stored before it; until then play returns -1 and the setters only remember. Each play
 * bumps its channel's serial, and the handle packs both, so stop, playing and channel_volume
 * ignore a handle whose channel has since been reused.
 */
#include "engine/audio/mixer_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

constexpr int k_channels = 32;
// Serials wrap well before the handle would overflow an int.
constexpr int k_max_serial = (1 << 30) / k_channels;

// No slash and no leading dot gets through, so the name joined to the sound folder stays directly
// inside it.
bool plain_clip_name(const std::string& clip) {
    if (clip.empty() || clip.size() > 100 || clip.front() == '.') return false;
    return std::all_of(clip.begin(), clip.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// Adding 0.5 rounds to the nearest step: 0.7 of 128 is 89.6 and becomes 90.
int mixer_volume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

} // namespace

MixerAudio::~MixerAudio() {
    if (!m_open) return;
    // Playback stops before the music and chunks are freed, and they are freed before the device
    // closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    for (auto& [name, c] : m_chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::start(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(k_channels);
    m_serials.assign(k_channels, 0);
    m_own_volumes.assign(k_channels, 0.0f);
    m_open = true;
    set_volumes(m_music_volume, m_sound_volume);
    // play_music takes a reference and stop_music clears m_music_clip, so passing the member
    // itself would lose the name; the exchange hands over a separate string.
    if (!m_music_clip.empty()) play_music(std::exchange(m_music_clip, {}));
    return true;
}

void MixerAudio::set_volumes(float music, float sound) {
    m_music_volume = std::clamp(music, 0.0f, 1.0f);
    m_sound_volume = std::clamp(sound, 0.0f, 1.0f);
    if (!m_open) return;
    Mix_VolumeMusic(mixer_volume(m_music_volume));
    for (int c = 0; c < k_channels; ++c)
        Mix_Volume(c, mixer_volume(m_own_volumes[static_cast<std::size_t>(c)] * m_sound_volume));
}

void MixerAudio::play_music(const std::string& clip) {
    // A clip that is already current but no longer playing falls through and is started again.
    if (clip == m_music_clip && (!m_open || Mix_PlayingMusic())) return;
    stop_music();
    m_music_clip = clip;
    if (!m_open) return;
    if (!plain_clip_name(clip)) {
        m_log.warning("Music \"" + clip + "\" refused: not a plain file name under assets/sounds/");
        return;
    }
    m_music = Mix_LoadMUS((m_sound_dir / clip).string().c_str());
    if (!m_music || Mix_PlayMusic(m_music, -1) != 0)
        m_log.warning("Music \"" + clip + "\" not played: " + Mix_GetError());
}

void MixerAudio::stop_music() {
    m_music_clip.clear();
    if (!m_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
    if (auto it = m_chunks.find(clip); it != m_chunks.end()) return it->second;
    // The null entry goes in first, so a refused or unloadable clip is logged once and not tried
    // again.
    Mix_Chunk*& slot = m_chunks[clip];
    if (!plain_clip_name(clip)) {
        m_log.warning("Sound \"" + clip + "\" refused: not a plain file name under assets/sounds/");
        return nullptr;
    }
    slot = Mix_LoadWAV((m_sound_dir / clip).string().c_str());
    if (!slot) m_log.warning("Sound \"" + clip + "\" not loaded: " + Mix_GetError());
    return slot;
}

int MixerAudio::play(const std::string& clip, float volume, bool loop) {
    if (!m_open) return -1;
    Mix_Chunk* c = chunk(clip);
    if (!c) return -1;
    // Channel -1 asks for any free one; when all are busy the call fails and nothing is cut off.
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= k_channels) return -1;
    m_own_volumes[static_cast<std::size_t>(channel)] = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, mixer_volume(volume * m_sound_volume));
    int& serial = m_serials[static_cast<std::size_t>(channel)];
    serial = serial >= k_max_serial ? 1 : serial + 1;
    // Serial 3 on channel 5 gives 101, which channel_of splits back into 101 % 32 = 5 and 101 / 32
    // = 3. The next play there has serial 4, so 101 no longer matches.
    return serial * k_channels + channel;
}

int MixerAudio::channel_of(int handle) const {
    if (!m_open || handle < 0) return -1;
    const int channel = handle % k_channels;
    return m_serials[static_cast<std::size_t>(channel)] == handle / k_channels ? channel : -1;
}

void MixerAudio::stop(int handle) {
    if (const int channel = channel_of(handle); channel >= 0) Mix_HaltChannel(channel);
}

float MixerAudio::channel_volume(int handle) const {
    const int channel = channel_of(handle);
    // A sound that ran out keeps its serial until the channel is reused, so the channel itself
    // must be asked as well.
    if (channel < 0 || Mix_Playing(channel) == 0) return -1.0f;
    // A volume of -1 queries the channel without changing it.
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

bool MixerAudio::playing(int handle) const {
    const int channel = channel_of(handle);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

} // namespace engine
