#pragma once

#include "engine/render/font_files.hpp"
#include "engine/render/gl_handles.hpp"

#include <map>
#include <memory>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text drawn by SDL_ttf in white, kept as GL textures per string, size,
// weight, wrap width, alignment and rim, and tinted when drawn. Strings unused
// for a while are dropped, so a ticking counter does not pile up textures.
class TextCache {
public:
    enum class Align { Left, Center, Right };
    struct Label {
        GLuint texture = 0;
        // Pixels, the rim included.
        int width = 0;
        int height = 0;
        // How many pixels the rim reaches past the letters; with one, the
        // letters' cover is in red and the rim's, with theirs, in alpha.
        int rim = 0;
    };

    explicit TextCache(FontFiles files) : m_files(std::move(files)) {}
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // False, with a message, when the font file cannot be opened.
    bool check(std::string& error);
    // Null for empty text or a font failure.
    const Label* get(const std::string& text, int pixel_size, bool bold, int wrap_width, Align align, int rim);
    void end_frame();

private:
    TTF_Font* font(int pixel_size, bool bold, int outline = 0);

    struct Entry {
        Label label;
        GlTexture texture;
        long last_used = 0;
    };
    using Key = std::tuple<std::string, int, bool, int, int, int>;

    FontFiles m_files;
    std::map<std::tuple<int, bool, int>, TTF_Font*> m_fonts;
    std::map<Key, Entry> m_labels;
    long m_frame = 0;
};

} // namespace engine
