#pragma once
// A skinned sprite mesh (a boned character drawn from one sprite sheet): which mesh variant it shows,
// its tint and its own materials and sorting order. Gathering renderers under an object finds it as
// a Renderer; a dynamic cast tells it apart from plain sprites.

#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace engine {

class SpriteSkin : public Renderer {
public:
    SpriteSkin() = default;

    [[nodiscard]] const std::string& meshVariant() const { return meshVariant_; }
    // When the variants are listed, a name outside the list is refused (false, a warning).
    bool SetMeshVariant(const std::string& name);
    std::vector<std::string> variants;

    Color color = Color::white();
    // The mesh's extent around the object, local units.
    Vector2 meshSize{};

    [[nodiscard]] Bounds bounds() const override;

    // Its part of the scene dump (the text form as dump::PlainText draws it).
    bool DumpState(nlohmann::ordered_json& part) const override;

private:
    std::string meshVariant_;
};

} // namespace engine
