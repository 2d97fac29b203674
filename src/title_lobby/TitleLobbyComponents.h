#pragma once
// Registers every scene component of the title, the lobby and the loading scene with the engine, so scene
// descriptions can hold them: one call per folder. Safe to call more than once.

namespace Tarvo::LobbyScene {

void RegisterTitleLobbyComponents();

} // namespace Tarvo::LobbyScene
