#pragma once
// Registers the scene components of the title, the lobby and the loading scene: one call per folder.

namespace Tarvo::LobbyScene {

void RegisterTitleLobbyComponents();

} // namespace Tarvo::LobbyScene
