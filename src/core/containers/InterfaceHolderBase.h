#pragma once
// A stored reference to a scene component, viewed later as an interface (InterfaceHolder<T>).

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

class InterfaceHolderBase {
public:
    engine::Ref<engine::Component> target; // the component that implements the interface
};

} // namespace Tarvo::Lib
