#include "engine/sound/audio_source.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/sound/audio_backend.hpp"

namespace engine {

const TypeRegistration<AudioSource> registration("AudioSource");

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake);
}

void AudioSource::play() {
    ++m_play_count;
    AudioBackend& audio = engine().services().audio();
    if (m_channel >= 0) audio.stop(m_channel);
    m_channel = clip.empty() ? -1 : audio.play(clip, volume, loop);
}

void AudioSource::stop() {
    if (m_channel >= 0) engine().services().audio().stop(m_channel);
    m_channel = -1;
}

bool AudioSource::is_playing() const {
    return m_channel >= 0 && engine().services().audio().playing(m_channel);
}

void AudioSource::on_built() {
    if (play_on_awake && object().active_in_hierarchy()) play();
}

void AudioSource::on_activation_changed(bool active) {
    if (!active) stop();
}

} // namespace engine
