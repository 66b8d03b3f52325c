#include "engine/window/error_box.hpp"

#include <SDL.h>

namespace engine {

void show_error_box(const std::string& title, const std::string& message) {
#ifdef __EMSCRIPTEN__
    // The page shows the message in its own panel; a box would be the
    // browser's alert, which stops the page until it is closed.
    static_cast<void>(title);
    static_cast<void>(message);
#else
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
#endif
}

} // namespace engine
