#pragma once
// Registers the server link's scene components with the engine: the error handler, which the global store
// adds to its own object by its registered name when it comes up.

namespace Tarvo::Lib {

void RegisterServerLinkComponents();

} // namespace Tarvo::Lib
