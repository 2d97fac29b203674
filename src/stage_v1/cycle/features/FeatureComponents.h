#pragma once

namespace Tarvo::StageScene::Play {

// The stage features a scene can hold, with their scene values, under the engine's scope: Scatter, Bonus,
// Respin, and the five-of-a-kind notice, the win animator driver and the collect part.
void RegisterFeatureComponents();

} // namespace Tarvo::StageScene::Play
