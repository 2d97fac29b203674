#include "platform/net/Picture.h"

#include "engine/base/Log.h"
#include "platform/net/PictureCodecs.h"

#include <png.h>
#include <turbojpeg.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// Fixtures made with the libraries' own encoders.
std::string EncodePng(int w, int h, const std::vector<std::uint8_t>& rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr));
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) << image.message;
    out.resize(size);
    return out;
}

std::string EncodeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    tjhandle tj = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_444, 95, 0), 0);
    std::string out(reinterpret_cast<const char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(tj);
    return out;
}

TEST(Picture, AOnePixelPngDecodesWithItsColourAndACentredSprite) {
    const std::string png = EncodePng(1, 1, {10, 20, 30, 40});
    auto picture = DecodePicture(png, "portrait_7");
    ASSERT_TRUE(picture) << picture.error();
    ASSERT_NE(picture->texture, nullptr);
    EXPECT_EQ(picture->texture->width, 1);
    EXPECT_EQ(picture->texture->height, 1);
    EXPECT_EQ(picture->texture->rgba, (std::vector<std::uint8_t>{10, 20, 30, 40}));
    EXPECT_EQ(picture->sprite.name, "portrait_7");
    EXPECT_EQ(picture->sprite.texture, "portrait_7");
    EXPECT_EQ(picture->sprite.rect, (engine::Rect{0, 0, 1, 1}));
    EXPECT_EQ(picture->sprite.pivot, (engine::Vector2{0.5f, 0.5f}));
}

TEST(Picture, AJpegDecodesToOpaquePixelsRowsFromTheTop) {
    const std::string jpeg = EncodeJpeg(16, 8, 200, 40, 40);
    EXPECT_EQ(SniffPicture(jpeg), PictureFormat::Jpeg);
    auto picture = DecodePicture(jpeg, "friend");
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->texture->width, 16);
    EXPECT_EQ(picture->texture->height, 8);
    ASSERT_EQ(picture->texture->rgba.size(), 16u * 8u * 4u);
    // Lossy, so near the colour; alpha is full.
    EXPECT_NEAR(picture->texture->rgba[0], 200, 6);
    EXPECT_NEAR(picture->texture->rgba[1], 40, 6);
    EXPECT_EQ(picture->texture->rgba[3], 255);
    EXPECT_EQ(picture->sprite.rect, (engine::Rect{0, 0, 16, 8}));
}

TEST(Picture, TruncatedTextAndOversizedFilesAreRefusedNamingThePicture) {
    std::vector<std::uint8_t> pixels(64 * 64 * 4, 128);
    const std::string png = EncodePng(64, 64, pixels);
    const std::string jpeg = EncodeJpeg(64, 64, 1, 2, 3);
    struct Case {
        const char* what;
        std::string bytes;
        PictureLimits limits;
        const char* errorPart;
    };
    const Case cases[] = {
        {"truncated PNG", png.substr(0, png.size() / 2), {}, "damaged PNG"},
        {"PNG header only", png.substr(0, 8), {}, "not a readable PNG"},
        {"JPEG cut in its pixel data", jpeg.substr(0, jpeg.size() - 20), {}, "damaged JPEG"},
        {"JPEG cut in its header", jpeg.substr(0, 40), {}, ""}, // refused by whichever check meets it first
        {"a text file", "<html><body>Not found</body></html>", {}, "not a PNG or JPEG"},
        {"nothing", "", {}, "no bytes"},
        {"too many bytes", png, PictureLimits{png.size() - 1, 2048, 2048}, "more than the limit"},
        {"too wide", png, PictureLimits{1u << 20, 63, 2048}, "64x64 is larger than 63x2048"},
        {"too tall JPEG", jpeg, PictureLimits{1u << 20, 2048, 32}, "larger than"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        auto picture = DecodePicture(c.bytes, "fb_123", c.limits);
        ASSERT_FALSE(picture) << c.what;
        EXPECT_NE(picture.error().find("picture fb_123: "), std::string::npos) << c.what << ": " << picture.error();
        EXPECT_NE(picture.error().find(c.errorPart), std::string::npos) << c.what << ": " << picture.error();
        EXPECT_TRUE(log.Contains("fb_123")) << c.what;
    }
    // At the limits exactly it is taken.
    EXPECT_TRUE(DecodePicture(png, "fb_123", PictureLimits{png.size(), 64, 64}));
}

TEST(PictureCodecs, OpenNamesTheFileOrTheEntryPointItLacks) {
    const auto missing = PngLibrary::Open("libpng-not-there.so.16");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().rfind("cannot load libpng-not-there.so.16: ", 0), 0u) << missing.error();
    // A real library, but not that decoder: the first entry point asked for is missing.
    const auto notPng = PngLibrary::Open("libz.so.1");
    ASSERT_FALSE(notPng);
    EXPECT_EQ(notPng.error(), "libz.so.1 has no png_image_begin_read_from_memory");
    const auto notJpeg = JpegLibrary::Open("libz.so.1");
    ASSERT_FALSE(notJpeg);
    EXPECT_EQ(notJpeg.error(), "libz.so.1 has no tjInitDecompress");
    ASSERT_NE(PngLibrary::Get(), nullptr) << PngLibrary::LoadError();
    ASSERT_NE(JpegLibrary::Get(), nullptr) << JpegLibrary::LoadError();
    EXPECT_NE(JpegLibrary::Get()->Destroy, nullptr); // the last one resolved
}

} // namespace
} // namespace platform
