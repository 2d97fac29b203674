#pragma once
// Registers every scene component of the shared UI (sound, widgets, wheels, popups, debug widgets) with
// the engine, so scene descriptions can hold them. Safe to call more than once.

namespace Tarvo::Lib {

void RegisterSharedUiComponents();

} // namespace Tarvo::Lib
