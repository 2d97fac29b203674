#include "core/util/LibArray.h"

#include "core/containers/LibException.h"

namespace Tarvo::Lib {

bool LibArray::FindInArray(const std::vector<std::any>* b, const engine::Ref<engine::GameObject>& destObj) {
    if (!b) throw ArgumentNullException("b");
    for (const std::any& element : *b) {
        engine::Ref<engine::GameObject> obj;
        if (element.has_value()) {
            const auto* ref = std::any_cast<engine::Ref<engine::GameObject>>(&element);
            if (!ref) throw InvalidCastException();
            obj = *ref;
        }
        if (obj == destObj) return true;
    }
    return false;
}

} // namespace Tarvo::Lib
