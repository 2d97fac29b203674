#pragma once
// The shown steps of a jackpot grade: its number text counted from one amount to another in sixty
// frames, and its highlight object lit for four seconds.

#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageKernel {

// Shows start + step × k each frame with step = (end − start) / 60 until the shown value reaches end, then
// end; equal amounts show end at once. The 64-bit form also counts down. Ends quietly with the text.
engine::Routine ChangeNumberTextCor(engine::Ref<engine::Text> text, int start, int end);
engine::Routine ChangeNumberTextCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t end);

// Off, one frame, on, four seconds, off.
engine::Routine PlayJackpotHighlight(engine::Ref<engine::GameObject> target);

} // namespace Tarvo::StageKernel
