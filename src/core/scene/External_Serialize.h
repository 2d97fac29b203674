#pragma once
// A scene component that names a target component, a text asset and the kind of element it carries,
// for the authoring tools; it has no behaviour in the game.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class External_Serialize : public engine::Component {
public:
    enum class ElementType { Int = 0, String = 1, GameObject = 2, Transform = 3, Sprite = 4, Component = 5 };

    engine::Ref<engine::Component> target;
    std::string resource; // the text asset's path
    ElementType type = ElementType::Int;
};

// Registers External_Serialize for scene descriptions (part of RegisterCoreComponents).
void RegisterExternal_Serialize(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
