#pragma once

#include <cstdint>
#include <string>

namespace test {

enum class PictureFormat { Png, Jpeg };

// The bytes of a picture file, every pixel `rgb` (0xRRGGBB).
std::string picture_file(int width, int height, PictureFormat format, std::uint32_t rgb = 0xff0000);
// A JPEG whose header claims another size than its pixels have.
std::string jpeg_claiming(int width, int height);

} // namespace test
