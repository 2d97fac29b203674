#pragma once
// Registers every scene component of the title, the lobby and their features with the engine, so scene
// descriptions can hold them: one call per folder. Safe to call more than once.

namespace Tarvo::Lib {

void RegisterTitleLobbyComponents();
// Connects the floor's parts to each other's seams: the stage icons to the lobby's slots and page moves,
// the loading scene to the icons' download list. RegisterTitleLobbyComponents calls it.
void WireTitleLobbySeams();

} // namespace Tarvo::Lib
