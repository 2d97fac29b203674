#pragma once
// Registers the stage data floor's scene components with the engine, so stage scene descriptions can
// hold the data hub with its scene-set values, the stage layout and the developer-object hider.

namespace Tarvo::StageScene_v2 {

void RegisterStageDataComponents();

} // namespace Tarvo::StageScene_v2
