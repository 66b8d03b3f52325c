#include "engine/window/sdl_url_opener.hpp"

#include <SDL.h>

namespace engine {

bool SdlUrlOpener::open(const std::string& url) {
    // Only web addresses; anything else could name a local program or file.
    if (!url.starts_with("https://") && !url.starts_with("http://") && !url.starts_with("market://")) {
        m_log.warning("Refused to open \"" + url + "\": not a web address");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        m_log.warning(std::string("Could not open URL: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
