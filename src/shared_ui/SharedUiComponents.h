#pragma once
// Registers every scene component of the shared UI (sound, widgets, wheels, popups, debug widgets) with
// the engine, so scene descriptions can hold them. Safe to call more than once.

namespace engine {
class Engine;
}

namespace Tarvo::Lib {

void RegisterSharedUiComponents();
// The shaders the shared UI looks up by name (the reel mask's masked sprite shaders, the shine
// shaders), added to the engine's shader list at start-up.
void AddSharedUiShaders(engine::Engine& engine);

} // namespace Tarvo::Lib
