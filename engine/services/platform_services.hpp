#pragma once

#include "engine/core/log.hpp"
#include "engine/core/url_opener.hpp"
#include "engine/net/http_client.hpp"
#include "engine/services/games_service.hpp"
#include "engine/sound/audio_backend.hpp"

#include <memory>
#include <string>

namespace engine {

// The platform behind the game: sound, address opening, picture downloads and
// the games service. Each starts as its headless version (silent, logged,
// scripted, answering nothing); tests put in the fakes they script, and the
// program puts the real ones in once, before the first scene.
class PlatformServices {
public:
    explicit PlatformServices(Log& log);
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    AudioBackend& audio() { return *m_audio; }
    UrlOpener& url_opener() { return *m_url_opener; }
    HttpClient& http() { return *m_http; }
    GamesService& games() { return *m_games; }

    template <class T>
    T& use_audio(std::unique_ptr<T> audio) {
        T& installed = install(m_audio, std::move(audio));
        installed.set_volumes(m_music_volume, m_sound_volume);
        return installed;
    }
    template <class T>
    T& use_url_opener(std::unique_ptr<T> opener) {
        return install(m_url_opener, std::move(opener));
    }
    template <class T>
    T& use_http(std::unique_ptr<T> http) {
        return install(m_http, std::move(http));
    }
    template <class T>
    T& use_games(std::unique_ptr<T> games) {
        return install(m_games, std::move(games));
    }

    // The address of the maker's web site when the command line names one;
    // empty for the game's own.
    const std::string& site_override() const { return m_site_override; }
    void set_site_override(std::string address) { m_site_override = std::move(address); }

    // The player's volumes, 0 to 1, for the sound now and any put in later.
    void set_volumes(float music, float sound);
    // Opens the sound device; without one the game plays silently.
    void start_audio();
    // Start of every frame: finished downloads and service answers come in.
    void deliver();
    // A scene ended: answers on their way to it are dropped.
    void scene_ended() { m_games->forget_answers(); }

private:
    template <class Base, class T>
    T& install(std::unique_ptr<Base>& slot, std::unique_ptr<T> service) {
        T& installed = *service;
        slot = std::move(service);
        return installed;
    }

    Log& m_log;
    std::unique_ptr<AudioBackend> m_audio;
    std::unique_ptr<UrlOpener> m_url_opener;
    std::unique_ptr<HttpClient> m_http;
    std::unique_ptr<GamesService> m_games;
    std::string m_site_override;
    float m_music_volume = 1.0f;
    float m_sound_volume = 1.0f;
};

} // namespace engine
