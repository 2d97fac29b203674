#pragma once
// Registers the pay rules' scene components by name with their fields and bound methods.

namespace Tarvo::StageScene_v2::Play {
void RegisterPayComponents();
}
