#include "engine/render/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {
constexpr long k_label_keep_frames = 120;
constexpr int k_max_pixel_size = 400;
} // namespace

TextCache::~TextCache() {
    m_labels.clear();
    for (auto& [key, f] : m_fonts)
        if (f) TTF_CloseFont(f);
}

bool TextCache::check(std::string& error) {
    if (!font(24, false)) {
        error = "Cannot open the font " + m_files.regular.string() + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(int pixel_size, bool bold) {
    auto [it, fresh] = m_fonts.try_emplace({pixel_size, bold}, nullptr);
    if (fresh) it->second = TTF_OpenFont((bold ? m_files.bold : m_files.regular).c_str(), pixel_size);
    return it->second;
}

const TextCache::Label* TextCache::get(const std::string& text, int pixel_size, bool bold, int wrap_width,
                                       Align align) {
    if (text.empty() || pixel_size <= 0) return nullptr;
    pixel_size = std::min(pixel_size, k_max_pixel_size);
    wrap_width = std::max(wrap_width, 1);
    const Key key{text, pixel_size, bold, wrap_width, static_cast<int>(align)};
    if (auto it = m_labels.find(key); it != m_labels.end()) {
        it->second.last_used = m_frame;
        return it->second.label.texture ? &it->second.label : nullptr;
    }
    Entry& e = m_labels[key];
    e.last_used = m_frame;
    TTF_Font* f = font(pixel_size, bold);
    if (!f) return nullptr;
    int width = 0;
    const bool several_lines = text.find('\n') != std::string::npos;
    if (!several_lines && TTF_SizeUTF8(f, text.c_str(), &width, nullptr) == 0 && width > wrap_width &&
        text.find(' ') == std::string::npos) {
        // One word never breaks: it shrinks to fit instead.
        f = font(std::max(1, pixel_size * wrap_width / width), bold);
        if (!f) return nullptr;
        width = wrap_width;
    }
    TTF_SetFontWrappedAlign(f, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = !several_lines && width <= wrap_width
                             ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                             : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap_width));
    if (!drawn) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    e.texture = upload_rgba(rgba->w, rgba->h, rgba->pixels, false);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    e.label = {e.texture.get(), rgba->w, rgba->h};
    SDL_FreeSurface(rgba);
    return &e.label;
}

void TextCache::end_frame() {
    ++m_frame;
    std::erase_if(m_labels, [&](const auto& e) { return m_frame - e.second.last_used > k_label_keep_frames; });
}

} // namespace engine
