#pragma once
// Inspector hints of the authoring tools: draw a flag field as a bit mask. They change nothing at run time.

#include <typeindex>

namespace Tarvo::Lib {

struct BitMaskAttribute {
    explicit BitMaskAttribute(std::type_index aType) : propType(aType) {}
    std::type_index propType;
};

struct EnumFlagsAttribute {};

} // namespace Tarvo::Lib
