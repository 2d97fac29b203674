#pragma once
// Pictures downloaded at run time (players' portraits from the sign-in services): PNG or JPEG bytes
// decoded into pixels and a sprite of the whole picture, pivot at its centre. Anything else, a damaged
// or truncated file, or a picture over the size limits is refused with an error naming the picture;
// nothing half decoded is ever returned.

#include "engine/base/Result.h"
#include "engine/render/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The decoded pixels: RGBA, 8 bits a channel, rows from the top. The sprite names it by `name`.
struct PictureTexture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct Picture {
    std::shared_ptr<const PictureTexture> texture;
    engine::Sprite sprite;
};

struct PictureLimits {
    std::size_t maxBytes = 8u << 20; // the file
    int maxWidth = 2048;
    int maxHeight = 2048;
};

enum class PictureFormat { Unknown, Png, Jpeg };

// By the file's first bytes.
[[nodiscard]] PictureFormat SniffPicture(std::string_view bytes);

// The name becomes the texture's and the sprite's name.
[[nodiscard]] engine::Result<Picture> DecodePicture(std::string_view bytes, const std::string& name,
                                                    const PictureLimits& limits = {});

} // namespace platform
