#pragma once

namespace Tarvo::StageScene_v2::Play {

// Registers the reel parts a stage scene can hold: reels, ring cells, animated symbols, row highlights,
// the anticipation's base and the reel group.
void RegisterReelComponents();

} // namespace Tarvo::StageScene_v2::Play
