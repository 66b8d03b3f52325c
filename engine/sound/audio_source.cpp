/*
 * Plays one sound at a time for its object through the audio backend. m_channel holds the handle
 * of the latest play, or -1 for none, and play(), stop() and is_playing() all go by it. The volume
 * is worked out when play() runs.
 */
#include "engine/sound/audio_source.hpp"

#include "engine/core/engine.hpp"
#include "engine/scene/registry.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/sound/audio_backend.hpp"
#include "engine/sound/audio_listener.hpp"

namespace engine {

const TypeRegistration<AudioSource> registration("AudioSource");

void AudioSource::describe(TypeBuilder<AudioSource>& type) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .field("spatial", &AudioSource::spatial)
        .field("min_distance", &AudioSource::min_distance)
        .field("max_distance", &AudioSource::max_distance);
}

void AudioSource::play() {
    // Counted before anything can keep the clip silent.
    ++m_play_count;
    AudioBackend& audio = engine().services().audio();
    // The handle is about to be overwritten, after which a looping sound could no longer be
    // stopped.
    if (m_channel >= 0) audio.stop(m_channel);
    const float heard = heard_volume();
    m_channel = clip.empty() || heard <= 0.0f ? -1 : audio.play(clip, heard, loop);
}

float AudioSource::heard_volume() const {
    if (!spatial) return volume;
    const AudioListener* listener = AudioListener::active(scene());
    if (!listener) return 0.0f;
    const float distance = glm::distance(transform().position(), listener->transform().position());
    if (distance <= min_distance) return volume;
    if (distance >= max_distance) return 0.0f;
    // Fades in a straight line: with the defaults, distance 30 gives (40 - 30) / 25 = 0.4 of the
    // volume. If the two distances are equal, one of the returns above is taken, so this never
    // divides by zero.
    return volume * (max_distance - distance) / (max_distance - min_distance);
}

void AudioSource::stop() {
    if (m_channel >= 0) engine().services().audio().stop(m_channel);
    m_channel = -1;
}

bool AudioSource::is_playing() const { return m_channel >= 0 && engine().services().audio().playing(m_channel); }

void AudioSource::on_built() {
    if (play_on_awake && object().active_in_hierarchy()) play();
}

void AudioSource::on_activation_changed(bool active) {
    if (!active) stop();
}

} // namespace engine
