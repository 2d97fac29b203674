#include "engine/ui/UiComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderComponents.h"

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
    RegisterInputField(registry);
    RegisterSlider(registry);
    RegisterGridLayoutGroup(registry);
    RegisterEventTrigger(registry);
    RegisterRenderer(registry); // the world text's base
    RegisterTextMesh(registry);
}

} // namespace engine
