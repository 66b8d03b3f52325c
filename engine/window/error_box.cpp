#include "engine/window/error_box.hpp"

#include <SDL.h>

namespace engine {

void show_error_box(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

} // namespace engine
