/*
 * Makes picture files in memory: one colour is painted on a surface, SDL_image encodes it, and the
 * bytes come back as a string. The false-size JPEG starts as a real 16x16 one and has only its
 * header fields overwritten.
 */
#include "tests/support/picture_files.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <vector>

namespace test {

std::string picture_file(int width, int height, PictureFormat format, std::uint32_t rgb) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(SDL_GetError());
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255));
    // The memory stream cannot grow, so this leaves room for the raw pixels plus 64 KiB: 16x16
    // gives 1024 + 65536 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(width) * height * 4 + 65536);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int failed =
        format == PictureFormat::Png ? IMG_SavePNG_RW(surface, out, 0) : IMG_SaveJPG_RW(surface, out, 0, 90);
    // The write position is the file's length, so it is read before the stream closes.
    const auto size = static_cast<std::size_t>(SDL_RWtell(out));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    if (failed) throw std::runtime_error(IMG_GetError());
    return std::string(buffer.data(), size);
}

std::string jpeg_claiming(int width, int height) {
    std::string file = picture_file(16, 16, PictureFormat::Jpeg);
    // The baseline frame header: marker, length, precision, height, width.
    const auto frame = file.find("\xff\xc0");
    if (frame == std::string::npos) throw std::runtime_error("no baseline frame header");
    // Both sizes are big-endian 16-bit: a width of 300 is stored as 0x01, 0x2c.
    file[frame + 5] = static_cast<char>(height >> 8);
    file[frame + 6] = static_cast<char>(height & 0xff);
    file[frame + 7] = static_cast<char>(width >> 8);
    file[frame + 8] = static_cast<char>(width & 0xff);
    return file;
}

} // namespace test
