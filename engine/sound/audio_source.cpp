#include "engine/sound/audio_source.hpp"

#include "engine/core/engine.hpp"

namespace engine {

void AudioSource::play() {
    ++m_play_count;
    if (AudioBackend* audio = engine().audio()) {
        if (m_channel >= 0) audio->stop(m_channel);
        m_channel = clip.empty() ? -1 : audio->play(clip, volume, loop);
    }
}

void AudioSource::stop() {
    if (AudioBackend* audio = engine().audio(); audio && m_channel >= 0) audio->stop(m_channel);
    m_channel = -1;
}

bool AudioSource::is_playing() const {
    const AudioBackend* audio = engine().audio();
    return audio && m_channel >= 0 && audio->playing(m_channel);
}

void AudioSource::on_built() {
    if (play_on_awake && object().active_in_hierarchy()) play();
}

void AudioSource::on_activation_changed(bool active) {
    if (!active) stop();
}

} // namespace engine
