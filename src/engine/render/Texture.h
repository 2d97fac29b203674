#pragma once
// Textures the renderers draw from: atlas pages, masks, light maps and pictures made at run time,
// each with its pixel size, wrap mode and filter. The engine's texture table owns them; the game holds
// a Texture2D handle, which reads empty once its texture is removed (or from another engine). A
// texture's settings are shared: setting the wrap mode through one handle changes it for every
// material that uses it.
//
//   metadata := {"textures": [texture...]} | texture
//   texture  := {"name": s, "width": n, "height": n, "wrapMode": "Repeat"|"Clamp"|"Mirror"|"MirrorOnce"?,
//                "filterMode": "Point"|"Bilinear"|"Trilinear"?}

#include "engine/base/Result.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite;

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class Texture2D;

// One engine's textures, by name. Main thread only.
class TextureTable {
public:
    [[nodiscard]] static TextureTable& Current();

    explicit TextureTable(std::uint32_t engineSerial) : engine_(engineSerial) {}

    // Adds a texture, or returns the one of that name with its size and modes set anew. A texture
    // without a name or with a negative size is refused (an empty handle).
    Texture2D Add(const std::string& name, int width, int height, TextureWrapMode wrap = TextureWrapMode::Clamp,
                  FilterMode filter = FilterMode::Bilinear);
    // Reads metadata; on any bad entry nothing of the document is added and the error names the
    // origin and the entry.
    Result<int> LoadJson(std::string_view text, const std::string& origin);
    // Empty when there is none of that name.
    [[nodiscard]] Texture2D Find(std::string_view name) const;
    // Handles to it read empty from now on. False when it was not there.
    bool Remove(const Texture2D& texture);
    [[nodiscard]] std::size_t size() const { return byName_.size(); }

private:
    friend class Texture2D;
    struct Slot {
        std::string name;
        int width = 0;
        int height = 0;
        TextureWrapMode wrapMode = TextureWrapMode::Clamp;
        FilterMode filterMode = FilterMode::Bilinear;
        std::uint32_t gen = 1;
        bool used = false;
    };
    [[nodiscard]] Slot* Resolve(const Texture2D& t);

    std::uint32_t engine_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::map<std::string, std::uint32_t, std::less<>> byName_;
};

class Texture2D {
public:
    Texture2D() = default;

    // False once the texture is gone, or when the handle never named one.
    [[nodiscard]] bool valid() const;
    explicit operator bool() const { return valid(); }

    // An empty name and sizes of 0 for an empty handle; setters on it do nothing.
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;
    [[nodiscard]] TextureWrapMode wrapMode() const;
    void SetWrapMode(TextureWrapMode mode);
    [[nodiscard]] FilterMode filterMode() const;
    void SetFilterMode(FilterMode mode);

    friend bool operator==(const Texture2D&, const Texture2D&) = default;

private:
    friend class TextureTable;
    [[nodiscard]] TextureTable::Slot* entry() const;

    std::uint32_t engine_ = 0; // the engine's serial
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

// The texture a sprite lies in (its "texture" page) in the current engine's table; empty when the
// table has none of that name.
[[nodiscard]] Texture2D TextureOf(const Sprite& sprite);

} // namespace engine
