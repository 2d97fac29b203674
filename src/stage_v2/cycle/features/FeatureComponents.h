#pragma once

namespace Tarvo::StageScene_v2::Play {

// The stage features a scene can hold, with their scene values: Jackpot, Respin, Scatter, Bonus.
void RegisterFeatureComponents();

} // namespace Tarvo::StageScene_v2::Play
