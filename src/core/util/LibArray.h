#pragma once
// A search for a scene object in an untyped list.

#include <any>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

class LibArray {
public:
    // Whether an element is `destObj` under the engine's object equality: the same object, or both
    // missing or destroyed. Elements are object handles (an empty element is a missing object); any other
    // element met before a match throws InvalidCastException. A null list throws ArgumentNullException.
    [[nodiscard]] static bool FindInArray(const std::vector<std::any>* b,
                                          const engine::Ref<engine::GameObject>& destObj);
};

} // namespace Tarvo::Lib
