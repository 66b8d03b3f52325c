/*
 * Loads picture files and uploads run-time pictures, giving callers plain GL texture ids where 0
 * means no texture. Files are keyed by name and wrap mode and stay for the life of the cache.
 * Run-time pictures are keyed by address, checked against their source and revision on each
 * request, and aged by `end_frame`.
 */
#include "engine/render/texture_cache.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {
constexpr long k_picture_keep_frames = 300;
}

bool safe_asset_path(const std::string& relative) {
    if (relative.empty() || relative.size() > 200 || relative.front() == '/') return false;
    for (const char c : relative)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/'))
            return false;
    // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(relative))
        if (part == "..") return false;
    return true;
}

GLuint TextureCache::file(const std::string& relative, bool repeat) {
    // One file asked for both ways is uploaded twice, as "a.png" and "a.png#r".
    const std::string key = relative + (repeat ? "#r" : "");
    if (auto it = m_files.find(key); it != m_files.end()) return it->second.get();
    // The empty slot is made before loading, so after a failure later calls find it and return 0
    // without another warning.
    GlTexture& slot = m_files[key];
    if (!safe_asset_path(relative)) {
        m_log.warning("Picture \"" + relative + "\" refused: not a plain file name under assets/");
        return 0;
    }
    const std::string path = (m_asset_dir / relative).string();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        m_log.warning("Picture \"" + relative + "\" not loaded: " + IMG_GetError());
        return 0;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        m_log.warning("Picture \"" + relative + "\" not converted: " + SDL_GetError());
        return 0;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    slot = upload_rgba(rgba->w, rgba->h, rgba->pixels, repeat);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_FreeSurface(rgba);
    return slot.get();
}

GLuint TextureCache::picture(const std::shared_ptr<const Picture>& p) {
    // Four bytes per pixel: a 2 by 2 picture needs at least 16.
    if (!p || p->width <= 0 || p->height <= 0 ||
        p->rgba.size() < static_cast<std::size_t>(p->width) * static_cast<std::size_t>(p->height) * 4)
        return 0;
    Uploaded& u = m_pictures[p.get()];
    // The same address may now hold a different picture.
    if (u.source.lock() != p || u.revision != p->revision || !u.texture) {
        u.source = p;
        // Pixels edited in place are uploaded again only if the revision changes too.
        u.revision = p->revision;
        u.texture = upload_rgba(p->width, p->height, p->rgba.data(), false);
    }
    u.last_used = m_frame;
    return u.texture.get();
}

void TextureCache::end_frame() {
    ++m_frame;
    std::erase_if(m_pictures, [&](const auto& e) {
        return e.second.source.expired() || m_frame - e.second.last_used > k_picture_keep_frames;
    });
}

} // namespace engine
