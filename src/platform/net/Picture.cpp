/*
 * Turns PNG or JPEG bytes into RGBA pixels and a sprite that covers them. The byte count is
 * checked first, then the leading bytes choose the decoder. Both decoders read the header and
 * check its dimensions before allocating the pixel buffer, so a small file cannot demand a huge
 * one. Each refusal is logged once, where it arises, and returned as an error.
 */
#include "platform/net/Picture.h"

#include "engine/base/Log.h"
#include "platform/net/PictureCodecs.h"

#include <cstring>

namespace platform {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

engine::Error Fail(const std::string& name, const std::string& what) {
    const std::string text = "picture " + name + ": " + what;
    engine::Log::Warning(text);
    return engine::Error{text};
}

// Returns the reason for refusal, or an empty string when the size is acceptable. The limits are
// inclusive: with 2048x2048, a picture of exactly that size passes, while 4096x100 gives "4096x100
// is larger than 2048x2048".
std::string TooLarge(int w, int h, const PictureLimits& limits) {
    if (w <= 0 || h <= 0) return "has no pixels";
    if (w > limits.maxWidth || h > limits.maxHeight)
        return std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(limits.maxWidth) +
               "x" + std::to_string(limits.maxHeight);
    return {};
}

engine::Result<Decoded> DecodePng(std::string_view bytes, const std::string& name, const PictureLimits& limits) {
    const PngLibrary* png = PngLibrary::Get();
    if (!png) return Fail(name, "no PNG decoder (" + PngLibrary::LoadError() + ")");
    png_image image;
    std::memset(&image, 0, sizeof image);
    // libpng's simplified API checks this field and refuses the image if it is not set; the rest
    // must start as zero.
    image.version = PNG_IMAGE_VERSION;
    if (!png->image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        const std::string why = image.message;
        png->image_free(&image);
        return Fail(name, "not a readable PNG (" + why + ")");
    }
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    if (const std::string bad = TooLarge(w, h, limits); !bad.empty()) {
        png->image_free(&image);
        return Fail(name, bad);
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it. At four bytes a
    // pixel, 100x50 needs 20000 bytes.
    image.format = PNG_FORMAT_RGBA;
    Decoded out{w, h, std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means tightly packed rows, top row first. No background colour is needed
    // because the output keeps its alpha channel. On success libpng releases its own state here,
    // so that path has no image_free.
    if (!png->image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        const std::string why = image.message;
        png->image_free(&image);
        return Fail(name, "damaged PNG (" + why + ")");
    }
    return out;
}

// Follows the same steps as DecodePng through a TurboJPEG handle. In the final call, pitch 0 means
// rows of w * 4 bytes, and TJFLAG_LIMITSCANS makes a progressive file with an excessive number of
// scans fail instead of taking very long to decode.
engine::Result<Decoded> DecodeJpeg(std::string_view bytes, const std::string& name, const PictureLimits& limits) {
    const JpegLibrary* jpeg = JpegLibrary::Get();
    if (!jpeg) return Fail(name, "no JPEG decoder (" + JpegLibrary::LoadError() + ")");
    tjhandle tj = jpeg->InitDecompress();
    if (!tj) return Fail(name, "the JPEG decoder did not start");
    // Each return after this point goes through here, so the handle is destroyed once. The
    // argument is built before the call, which lets GetErrorStr2 read its text from a handle that
    // is still alive.
    const auto done = [jpeg, tj](engine::Result<Decoded> r) {
        jpeg->Destroy(tj);
        return r;
    };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (jpeg->DecompressHeader3(tj, data, size, &w, &h, &subsampling, &colorspace) != 0)
        return done(Fail(name, std::string("not a readable JPEG (") + jpeg->GetErrorStr2(tj) + ")"));
    if (const std::string bad = TooLarge(w, h, limits); !bad.empty()) return done(Fail(name, bad));
    // Widened before multiplying, so the product is not computed in int. The default maximum of
    // 2048x2048 takes 16777216 bytes.
    Decoded out{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
    // A warning (a file that ends early) is an error here: a half picture is no picture.
    if (jpeg->Decompress2(tj, data, size, out.rgba.data(), w, 0, h, TJPF_RGBA,
                          TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0)
        return done(Fail(name, std::string("damaged JPEG (") + jpeg->GetErrorStr2(tj) + ")"));
    return done(std::move(out));
}

} // namespace

PictureFormat SniffPicture(std::string_view bytes) {
    if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
        return PictureFormat::Png;
    // The casts matter where char is signed: there the byte 0xFF reads as -1 and would never equal
    // 0xFF.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF)
        return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

engine::Result<Picture> DecodePicture(std::string_view bytes, const std::string& name, const PictureLimits& limits) {
    if (bytes.empty()) return Fail(name, "no bytes");
    if (bytes.size() > limits.maxBytes)
        return Fail(name, std::to_string(bytes.size()) + " bytes is more than the limit of " +
                              std::to_string(limits.maxBytes));
    const PictureFormat format = SniffPicture(bytes);
    if (format == PictureFormat::Unknown) return Fail(name, "not a PNG or JPEG picture");
    auto decoded = format == PictureFormat::Png ? DecodePng(bytes, name, limits) : DecodeJpeg(bytes, name, limits);
    // The decoder has already logged this through Fail, so the error is only passed on.
    if (!decoded) return engine::Error{decoded.error()};
    auto texture = std::make_shared<PictureTexture>();
    texture->name = name;
    texture->width = decoded->width;
    texture->height = decoded->height;
    texture->rgba = std::move(decoded->rgba);
    Picture picture;
    picture.sprite.name = name;
    picture.sprite.texture = name;
    picture.sprite.rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    picture.sprite.pivot = {0.5f, 0.5f};
    // Moved last, because the rect above still reads the size through this pointer. The sprite
    // itself refers to the texture by name only.
    picture.texture = std::move(texture);
    return picture;
}

} // namespace platform
