#pragma once
// Sprites by name: lobby stage icons keyed by the stage number as text ("0" without a stage), logos, plot
// pictures.

#include <string>

#include "core/containers/SerializableDictionary.h"
#include "engine/render/Sprite.h"

namespace Tarvo::Lib {

class ImageDictionary : public SerializableDictionary<std::string, engine::Sprite> {
public:
    ImageDictionary() = default;
};

} // namespace Tarvo::Lib
