/*
 * Turns strings into GL textures with SDL_ttf and hands back the same label while it keeps being
 * asked for. A miss opens or reuses a font, settles size and line breaks, draws the letters,
 * merges in an outlined copy if a rim is wanted, and uploads the result. Lookups stamp an entry
 * with the frame counter; the call ending a frame advances it and drops stale entries.
 */
#include "engine/render/text_cache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

namespace {
constexpr long k_label_keep_frames = 120;
constexpr int k_max_pixel_size = 400;

// The text in white, as RGBA bytes.
SDL_Surface* render(TTF_Font* f, const std::string& text, int wrap_width, bool wrapped) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* drawn = wrapped
                             ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap_width))
                             : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!drawn) return nullptr;
    // Little-endian machines store this format as red, green, blue, alpha, hence the cover at byte
    // 3 in the rim code. The caller frees the surface returned.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    return rgba;
}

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

TTF_Font* TextCache::font(int pixel_size, bool bold, int outline) {
    auto [it, fresh] = m_fonts.try_emplace({pixel_size, bold, outline}, nullptr);
    // A failed open stays in the map as null, so the file is not tried again on each request.
    // Outline is part of the key because SDL_ttf keeps it as a setting of the font.
    if (fresh) {
        it->second = TTF_OpenFont((bold ? m_files.bold : m_files.regular).c_str(), pixel_size);
        if (it->second && outline > 0) TTF_SetFontOutline(it->second, outline);
    }
    return it->second;
}

const TextCache::Label* TextCache::get(const std::string& text, int pixel_size, bool bold, int wrap_width, Align align,
                                       int rim) {
    if (text.empty() || pixel_size <= 0) return nullptr;
    pixel_size = std::min(pixel_size, k_max_pixel_size);
    wrap_width = std::max(wrap_width, 1);
    rim = std::clamp(rim, 0, pixel_size);
    const Key key{text, pixel_size, bold, wrap_width, static_cast<int>(align), rim};
    if (auto it = m_labels.find(key); it != m_labels.end()) {
        it->second.last_used = m_frame;
        return it->second.label.texture ? &it->second.label : nullptr;
    }
    // Stored before anything is drawn: if a step below fails, the entry keeps texture 0 and
    // lookups return null without another try until it has aged out.
    Entry& e = m_labels[key];
    e.last_used = m_frame;
    int size = pixel_size;
    TTF_Font* f = font(size, bold);
    if (!f) return nullptr;
    int width = 0;
    const bool several_lines = text.find('\n') != std::string::npos;
    // At size 40, a word 200 pixels wide with 100 to fit in is drawn at size 20.
    if (!several_lines && TTF_SizeUTF8(f, text.c_str(), &width, nullptr) == 0 && width > wrap_width &&
        text.find(' ') == std::string::npos) {
        // One word never breaks: it shrinks to fit instead.
        size = std::max(1, pixel_size * wrap_width / width);
        f = font(size, bold);
        if (!f) return nullptr;
        // Counting the word as an exact fit keeps it off the wrapped path below.
        width = wrap_width;
    }
    const bool wrapped = several_lines || width > wrap_width;
    const auto wrapped_align = align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(f, wrapped_align);
    SDL_Surface* rgba = render(f, text, wrap_width, wrapped);
    if (!rgba) return nullptr;
    if (rim > 0) {
        // The rim is the letters drawn with SDL_ttf's outline; both covers go
        // into one picture, so the label and its rim take one lookup a pixel.
        TTF_Font* outlined = font(size, bold, rim);
        if (outlined) TTF_SetFontWrappedAlign(outlined, wrapped_align);
        SDL_Surface* around = outlined ? render(outlined, text, wrap_width + 2 * rim, wrapped) : nullptr;
        if (!around) {
            SDL_FreeSurface(rgba);
            return nullptr;
        }
        // The letters sit centred in the larger outlined picture: 110 pixels around 100 puts them
        // 5 in.
        const int dx = std::max(0, (around->w - rgba->w) / 2), dy = std::max(0, (around->h - rgba->h) / 2);
        for (int y = 0; y < around->h; ++y) {
            auto* out = static_cast<Uint8*>(around->pixels) + y * around->pitch;
            const int fy = y - dy;
            for (int x = 0; x < around->w; ++x, out += 4) {
                const int fx = x - dx;
                const Uint8 letter = fx >= 0 && fx < rgba->w && fy >= 0 && fy < rgba->h
                                         ? static_cast<const Uint8*>(rgba->pixels)[fy * rgba->pitch + fx * 4 + 3]
                                         : 0;
                out[0] = out[1] = out[2] = letter;
                out[3] = std::max(out[3], letter);
            }
        }
        SDL_FreeSurface(rgba);
        rgba = around;
        e.label.rim = std::min(dx, dy);
    }
    // Surface rows may be padded, so GL gets the row length in pixels; 0 afterwards restores
    // tightly packed rows for other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    e.texture = upload_rgba(rgba->w, rgba->h, rgba->pixels, false);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    e.label.texture = e.texture.get();
    e.label.width = rgba->w;
    e.label.height = rgba->h;
    SDL_FreeSurface(rgba);
    // Map entries stay put when others are added, so this pointer holds until end_frame drops the
    // entry.
    return &e.label;
}

void TextCache::end_frame() {
    ++m_frame;
    // A label last used in frame 10 goes when the counter reaches 131.
    std::erase_if(m_labels, [&](const auto& e) { return m_frame - e.second.last_used > k_label_keep_frames; });
}

} // namespace engine
