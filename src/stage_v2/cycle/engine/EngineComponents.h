#pragma once
// Registers the spin cycle engine's scene components by name with their fields and bound methods.

namespace Tarvo::StageScene_v2::Play {
void RegisterEngineComponents();
}
