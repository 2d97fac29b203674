#pragma once
// The plot's small count-ups that a scene may bind: a "done/max" text rising over a second, and a
// transform walking along world x or y to a capped end. Both engines' plots offer them as they stand.

#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageKernel::PlotCountUps {

engine::Routine CollectGaugeText(engine::Ref<engine::Text> text, int start, int end, int max);
engine::Routine CollectGaugeMoveX(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate);
engine::Routine CollectGaugeMoveY(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate);

} // namespace Tarvo::StageKernel::PlotCountUps
