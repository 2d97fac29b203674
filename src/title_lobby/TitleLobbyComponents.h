#pragma once
// Registers every scene component of the title, the lobby and their features with the engine, so scene
// descriptions can hold them: one call per folder. Safe to call more than once.

namespace Tarvo::Lib {

void RegisterTitleLobbyComponents();

} // namespace Tarvo::Lib
