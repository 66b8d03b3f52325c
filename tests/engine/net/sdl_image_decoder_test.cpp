#include "engine/net/sdl_image_decoder.hpp"

#include "tests/support/picture_files.hpp"

#include <gtest/gtest.h>

namespace {

// The span only views the string, so a temporary passed in must be used within the same full
// expression, as the decode calls here do.
std::span<const std::uint8_t> bytes(const std::string& file) {
    return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

TEST(SdlImageDecoder, PngAndJpegBecomeRgbaRowsTopToBottom) {
    const engine::SdlImageDecoder decoder;
    for (auto format : {test::PictureFormat::Png, test::PictureFormat::Jpeg}) {
        std::string error;
        const auto picture = decoder.decode(bytes(test::picture_file(30, 20, format, 0x2080ff)), error);
        ASSERT_NE(picture, nullptr) << error;
        EXPECT_EQ(picture->width, 30);
        EXPECT_EQ(picture->height, 20);
        ASSERT_EQ(picture->rgba.size(), 30u * 20u * 4u);
        // The last pixel starts at byte 2396 of 2400. JPEG is lossy, so colours get a tolerance of
        // 4, while alpha must be exactly opaque.
        const std::uint8_t* last = &picture->rgba[picture->rgba.size() - 4];
        EXPECT_NEAR(last[0], 0x20, 4);
        EXPECT_NEAR(last[1], 0x80, 4);
        EXPECT_NEAR(last[2], 0xff, 4);
        EXPECT_EQ(last[3], 0xff);
    }
}

TEST(SdlImageDecoder, RefusesWhatIsNotASmallPngOrJpeg) {
    const engine::SdlImageDecoder decoder(100);
    const std::string png = test::picture_file(8, 8, test::PictureFormat::Png);
    const std::string jpeg = test::picture_file(100, 100, test::PictureFormat::Jpeg);
    // Half way through the pixels, which follow the start-of-scan marker.
    const std::size_t scan = jpeg.find("\xff\xda");
    const std::string jpeg_half = jpeg.substr(0, scan + (jpeg.size() - scan) / 2);
    const struct {
        const char* name;
        std::string file;
        const char* error;
    } cases[] = {
        {"text", "<html>not a picture</html>", "not a PNG or JPEG picture"},
        {"empty", "", "not a PNG or JPEG picture"},
        {"bitmap", std::string("BM") + std::string(60, '\0'), "not a PNG or JPEG picture"},
        {"cut short", png.substr(0, 12), "broken picture header"},
        {"wide", test::picture_file(101, 1, test::PictureFormat::Png),
         "picture of 101 x 1 is over the limit of 100 x 100"},
        {"tall", test::picture_file(1, 101, test::PictureFormat::Jpeg), "picture of 1 x 101 is over the limit"},
        {"huge claim", test::jpeg_claiming(60000, 60000), "picture of 60000 x 60000 is over the limit"},
        {"pixels cut off", png.substr(0, png.size() - 20), "picture does not decode"},
        {"jpeg cut in half", jpeg_half, "picture does not decode whole"},
        {"jpeg without its end", jpeg.substr(0, jpeg.size() - 2), "picture does not decode whole"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(decoder.decode(bytes(c.file), error), nullptr) << c.name;
        EXPECT_TRUE(error.starts_with(c.error)) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_NE(decoder.decode(bytes(test::picture_file(100, 100, test::PictureFormat::Png)), error), nullptr) << error;
}

} // namespace
