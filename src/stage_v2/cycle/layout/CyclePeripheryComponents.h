#pragma once
// Registers the scene components around the spin bar (the bar's layout, the pay table, the jackpot-time
// panel and bid popup, the machine-room seats) with their scene-set fields.

namespace Tarvo::StageScene_v2 {

void RegisterCyclePeripheryComponents();

} // namespace Tarvo::StageScene_v2
