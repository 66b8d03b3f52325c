#include "engine/net/sdl_image_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

enum class Format { Png, Jpeg, Other };

// Goes by the leading bytes alone, so a file name or content type plays no part. Input too short
// for a signature is Other.
Format format_of(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0) return Format::Png;
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) return Format::Jpeg;
    return Format::Other;
}

bool png_size(std::span<const std::uint8_t> bytes, unsigned& width, unsigned& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    width = image.width;
    height = image.height;
    png_image_free(&image);
    return true;
}

// `manager` must stay the first member: error_exit gets a pointer to it and casts that back to the
// whole struct to reach `escape`.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

// The reader's errors jump back to the caller's setjmp instead of exiting,
// and print nothing.
void escape_on_error(jpeg_decompress_struct& info, JpegErrors& errors) {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->escape, 1);
    };
    errors.manager.output_message = [](j_common_ptr) {};
}

// Only plain data lives in this frame, so leaving it by longjmp is safe.
bool jpeg_size(std::span<const std::uint8_t> bytes, unsigned& width, unsigned& height) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    escape_on_error(info, errors);
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    width = info.image_width;
    height = info.image_height;
    jpeg_destroy_decompress(&info);
    return true;
}

// The JPEG reader stands in grey for data that is missing or damaged and only
// warns, so a cut-off download would show half a picture. This pass reads the
// whole stream at an eighth of the size (the cost is in reading, not in the
// pixels) and takes any warning as a picture that does not decode whole.
bool jpeg_decodes_whole(std::span<const std::uint8_t> bytes) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    escape_on_error(info, errors);
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * static_cast<JDIMENSION>(info.output_components), 1);
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, row, 1);
    jpeg_finish_decompress(&info);
    const bool whole = errors.manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return whole;
}

} // namespace

SdlImageDecoder::SdlImageDecoder(int max_side) : m_max_side(max_side) {
    // SDL_image starts its codecs on first use otherwise, which is not safe
    // from two threads at once.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

std::shared_ptr<const Picture> SdlImageDecoder::decode(std::span<const std::uint8_t> bytes, std::string& error) const {
    const Format format = format_of(bytes);
    if (format == Format::Other) {
        error = "not a PNG or JPEG picture";
        return nullptr;
    }
    unsigned width = 0, height = 0;
    if (!(format == Format::Png ? png_size(bytes, width, height) : jpeg_size(bytes, width, height))) {
        error = "broken picture header";
        return nullptr;
    }
    const unsigned max_side = static_cast<unsigned>(m_max_side);
    if (width == 0 || height == 0 || width > max_side || height > max_side) {
        error = "picture of " + std::to_string(width) + " x " + std::to_string(height) + " is over the limit of " +
                std::to_string(max_side) + " x " + std::to_string(max_side);
        return nullptr;
    }

    if (format == Format::Jpeg && !jpeg_decodes_whole(bytes)) {
        error = "picture does not decode whole";
        return nullptr;
    }

    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = source ? IMG_LoadTyped_RW(source, 1, format == Format::Png ? "PNG" : "JPG") : nullptr;
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("picture does not decode: ") + IMG_GetError();
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = rgba->w;
    picture->height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    picture->rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(picture->rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

} // namespace engine
