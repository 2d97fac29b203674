#pragma once
// A stored reference to a scene component, viewed later as an interface (InterfaceHolder<T>).

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Tarvo::Lib {

class InterfaceHolderBase {
public:
    engine::Ref<engine::Component> target; // the component that implements the interface
};

} // namespace Tarvo::Lib
