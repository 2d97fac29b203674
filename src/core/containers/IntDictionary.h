#pragma once
// The pay rules' wild multipliers by symbol id: a symbol without an entry multiplies by 1.

#include <cstdint>

#include "core/containers/SerializableDictionary.h"

namespace Tarvo::Lib {

class IntDictionary : public SerializableDictionary<std::int32_t, std::int32_t> {
public:
    IntDictionary() = default;
};

} // namespace Tarvo::Lib
