#include "engine/ui/UiComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"

namespace engine {

void RegisterUiComponents() { RegisterUiComponents(ComponentRegistry::Global()); }

void RegisterUiComponents(ComponentRegistry& registry) {
    RegisterTransformComponent(registry);
    RegisterRectTransform(registry);
    RegisterCanvas(registry);
    RegisterCanvasScaler(registry);
    RegisterCanvasGroup(registry);
    RegisterGraphic(registry);
    RegisterImage(registry);
    RegisterText(registry);
    RegisterSelectable(registry);
    RegisterButton(registry);
    RegisterToggle(registry);
}

} // namespace engine
