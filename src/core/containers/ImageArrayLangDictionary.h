#pragma once
// Loading-tip pictures by two-letter language code.

#include <string>

#include "core/containers/SerializableDictionary.h"
#include "core/containers/TipSprite.h"

namespace Tarvo::Lib {

class ImageArrayLangDictionary : public SerializableDictionary<std::string, TipSprite> {
public:
    ImageArrayLangDictionary() = default;
};

} // namespace Tarvo::Lib
