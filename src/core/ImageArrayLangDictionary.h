#pragma once
// Loading-tip pictures by two-letter language code.

#include <string>

#include "core/SerializableDictionary.h"
#include "core/TipSprite.h"

namespace Tarvo::Lib {

class ImageArrayLangDictionary : public SerializableDictionary<std::string, TipSprite> {
public:
    ImageArrayLangDictionary() = default;
};

} // namespace Tarvo::Lib
