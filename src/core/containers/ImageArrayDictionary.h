#pragma once
// Loading-tip pictures by stage number.

#include <cstdint>

#include "core/containers/SerializableDictionary.h"
#include "core/containers/TipSprite.h"

namespace Tarvo::Lib {

class ImageArrayDictionary : public SerializableDictionary<std::int32_t, TipSprite> {
public:
    ImageArrayDictionary() = default;
};

} // namespace Tarvo::Lib
