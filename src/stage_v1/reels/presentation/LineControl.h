#pragma once
// The paylines over the reels of an engine-v1 line stage: the kernel's, reading this engine's hub.
// LineControl1 draws each line as one line renderer.

#include "stage_kernel/reels/paylines/LineControl.h"
#include "stage_v1/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

using StageKernel::LineData;
using StageKernel::LinesData;
using StageKernel::StripAngle;
using StageKernel::StripData;

struct LineEngine {
    using Hub = StageSceneData;
    static float SlotHeight(const Hub& hub) { return hub.slotHeight; }
};

class LineControl : public StageKernel::LineControl<LineEngine> {};

class LineControl1 : public StageKernel::LineControl1<LineControl> {};

// Register the two payline displays under the scope "v1" (part of RegisterStageV1Components).
void RegisterLineControl(engine::ComponentRegistry& r);
void RegisterLineControl1(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::LineControl<Tarvo::StageScene::Play::LineEngine>;
extern template class Tarvo::StageKernel::LineControl1<Tarvo::StageScene::Play::LineControl>;
