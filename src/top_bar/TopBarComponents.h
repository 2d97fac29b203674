#pragma once
// Registers every scene component of the top bar, the shop and the missions with the engine, so scene
// descriptions can hold them. Safe to call more than once.

namespace Tarvo::Lib {

void RegisterTopBarComponents();

} // namespace Tarvo::Lib
