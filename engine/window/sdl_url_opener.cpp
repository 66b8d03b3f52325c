/*
 * Passes an address to SDL; on failure it logs SDL's reason and returns false.
 */
#include "engine/window/sdl_url_opener.hpp"

#include <SDL.h>

namespace engine {

bool SdlUrlOpener::open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        m_log.warning(std::string("Could not open URL: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
