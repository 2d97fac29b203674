#pragma once
// Registers the win presenter with the engine, so stage and lobby scene descriptions can hold it with its
// scene values and its parts.

namespace Tarvo::StageScene_v2 {

void RegisterWinComponents();

} // namespace Tarvo::StageScene_v2
