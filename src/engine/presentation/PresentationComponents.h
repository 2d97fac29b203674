#pragma once
// Registers every presentation component type with its serialized fields, so scene descriptions can
// hold them: RectTransform (as a transform type), renderers, camera, canvases, UI, particles, audio
// and pools. Safe to call more than once.

namespace engine {

void RegisterPresentationComponents();

} // namespace engine
