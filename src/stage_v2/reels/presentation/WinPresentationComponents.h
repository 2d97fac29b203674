#pragma once
// Registers the win presentation's scene components: the win highlights, the cell highlight effect
// (with the reels), the paylines, the five-of-a-kind popup and the mode display.

namespace Tarvo::StageScene_v2 {

void RegisterWinPresentationComponents();

} // namespace Tarvo::StageScene_v2
