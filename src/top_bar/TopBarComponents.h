#pragma once
// Registers every scene component of the top bar floor (the bar, the shops, purchase crediting, the
// missions, offers, notices and settings popups) with the engine, so scene descriptions can hold them.
// Safe to call more than once.

namespace Tarvo::Lib {

void RegisterTopBarComponents();

} // namespace Tarvo::Lib
