#pragma once
// The sprites the game can name: filled from sprite metadata (built-in resources, downloaded bundles)
// and from pictures made at run time. Each engine has one (Current()); a renderer copies what it finds.
//
//   metadata := {"sprites": [sprite...]} | sprite
//   sprite   := {"name": s, "texture": s?, "rect": [x, y, w, h], "pivot": [x, y]?,
//                "pixelsPerUnit": n?, "border": [left, bottom, right, top]?}

#include "engine/base/Result.h"
#include "engine/render/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class SpriteAtlas {
public:
    // The atlas of the current engine.
    [[nodiscard]] static SpriteAtlas& Current();

    // Adds or replaces by name. A sprite without a name is refused (false).
    bool Add(Sprite sprite);
    // Reads metadata; on any bad entry nothing of the document is added and the error names the
    // origin and the entry. defaultName names a lone sprite without its own name (a resource path).
    Result<int> LoadJson(std::string_view text, const std::string& origin, const std::string& defaultName = {});
    // A sprite resource by path ("Common/portraits/3"): from this atlas when known, otherwise its
    // metadata file is read through resources and kept under that path. Null and a warning when absent.
    const Sprite* Load(const Resources& resources, const std::string& path);

    // Borrowed until the sprite is replaced or removed.
    [[nodiscard]] const Sprite* Find(std::string_view name) const;
    [[nodiscard]] bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Every sprite whose name starts with the prefix ("Common/portraits/"), in name order.
    [[nodiscard]] std::vector<const Sprite*> FindAll(std::string_view prefix) const;
    bool Remove(std::string_view name);
    void Clear() { sprites_.clear(); }
    [[nodiscard]] std::size_t size() const { return sprites_.size(); }

private:
    std::map<std::string, Sprite, std::less<>> sprites_;
};

// One sprite from its metadata object; the error says what is wrong.
Result<Sprite> ParseSprite(const nlohmann::json& j, const std::string& defaultName = {});

} // namespace engine
