#pragma once
// The wiring of the lobby act table, which the dispatcher runs as it wakes. It is defined at the
// library's top, beside every lobby act: the acts build on the dispatcher, so the dispatcher names none.

namespace Tarvo::Lib {

class LocalHandler;

// Fills the table entries of every lobby act.
void SetLobbyActs(LocalHandler& handler);

} // namespace Tarvo::Lib
