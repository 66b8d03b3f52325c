/*
 * Starts every service as its headless version until another is installed, and passes finished
 * downloads and then games answers on with each deliver() call.
 */
#include "engine/services/platform_services.hpp"

#include "engine/net/scripted_http.hpp"
#include "engine/services/scripted_games_service.hpp"

namespace engine {

PlatformServices::PlatformServices(Log& log) :
    m_log(log),
    m_audio(std::make_unique<SilentAudio>()),
    m_url_opener(std::make_unique<LoggedUrlOpener>(log)),
    m_http(std::make_unique<ScriptedHttp>(log)),
    m_games(std::make_unique<ScriptedGamesService>()) {}

void PlatformServices::start_audio() {
    std::string error;
    if (m_audio->start(error)) return;
    m_log.message("No sound device (" + error + "): playing silently");
    m_audio = std::make_unique<SilentAudio>();
}

// The values are kept as well as passed on, because use_audio() applies them to a backend
// installed later.
void PlatformServices::set_volumes(float music, float sound) {
    m_music_volume = music;
    m_sound_volume = sound;
    m_audio->set_volumes(music, sound);
}

void PlatformServices::deliver() {
    m_http->deliver();
    m_games->deliver();
}

} // namespace engine
