#pragma once
// The UI components a scene description can hold, each registered by its own unit.
// RegisterEngineComponents registers them in order, bases first (the plain transform before rect
// transforms).

namespace engine {

class ComponentRegistry;

void RegisterRectTransform(ComponentRegistry& registry); // after the plain transform
void RegisterCanvas(ComponentRegistry& registry);
void RegisterCanvasScaler(ComponentRegistry& registry);
void RegisterCanvasGroup(ComponentRegistry& registry);
void RegisterGraphic(ComponentRegistry& registry); // before images and texts
void RegisterImage(ComponentRegistry& registry);
void RegisterText(ComponentRegistry& registry);
void RegisterSelectable(ComponentRegistry& registry); // before buttons and toggles
void RegisterButton(ComponentRegistry& registry);
void RegisterToggle(ComponentRegistry& registry);
void RegisterInputField(ComponentRegistry& registry);
void RegisterSlider(ComponentRegistry& registry);
void RegisterGridLayoutGroup(ComponentRegistry& registry);
void RegisterEventTrigger(ComponentRegistry& registry);
void RegisterTextMesh(ComponentRegistry& registry); // after the renderer base

} // namespace engine
