#pragma once
// Registers the core's scene components with the engine, so scene descriptions can hold them.

namespace Tarvo::Lib {

void RegisterCoreComponents();

} // namespace Tarvo::Lib
