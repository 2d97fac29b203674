#pragma once
// What a renderer draws with, as far as the game changes it: a name and a tint colour. A value: a
// renderer's own instance is a copy that no other renderer shares.

#include "engine/base/Math.h"

#include <string>

namespace engine {

struct Material {
    std::string name;
    std::string shader;
    Color color = Color::white();
    friend bool operator==(const Material&, const Material&) = default;
};

} // namespace engine
