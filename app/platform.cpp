/*
 * Installs audio, the URL opener, the HTTP client and the games service in the engine, which takes
 * each over as a unique_ptr. The site override is set before the headless check, so both kinds of
 * run get it.
 */
#include "app/platform.hpp"

#include "engine/audio/mixer_audio.hpp"
#include "engine/core/engine.hpp"
#ifdef __EMSCRIPTEN__
#include "engine/net/web_http_client.hpp"
#else
#include "engine/net/curl_http_client.hpp"
#endif
#include "engine/net/sdl_image_decoder.hpp"
#include "engine/services/games_views.hpp"
#include "engine/services/local_games_service.hpp"
#include "engine/services/platform_services.hpp"
#include "engine/window/sdl_url_opener.hpp"
#include "game/services/games_service_ids.hpp"

void use_platform_services(engine::Engine& engine, const RunOptions& options, const std::filesystem::path& data_dir) {
    engine.services().set_site_override(options.site);
    if (options.headless) return;
    engine.services().use_audio(std::make_unique<engine::MixerAudio>(engine.log(), engine.asset_dir() / "sounds"));
    engine.services().use_url_opener(std::make_unique<engine::SdlUrlOpener>(engine.log()));
#ifdef __EMSCRIPTEN__
    // Only the HTTP client differs between the browser and native builds; both are given the SDL
    // image decoder.
    engine.services().use_http(std::make_unique<engine::WebHttpClient>(std::make_unique<engine::SdlImageDecoder>()));
#else
    engine.services().use_http(std::make_unique<engine::CurlHttpClient>(std::make_unique<engine::SdlImageDecoder>()));
#endif
    // use_games returns the installed service, which the views need, so it has to come first.
    auto& games = engine.services().use_games(std::make_unique<engine::LocalGamesService>(engine.log(), data_dir));
    engine::show_games_views(engine, games, game::GamesServiceIds::catalog());
}
