#pragma once
// The paylines over the reels of a line stage: the kernel's, reading this engine's hub as the reels do.
// LineControl1 draws each line as one line renderer.

#include "stage_kernel/reels/paylines/LineControl.h"
#include "stage_v2/reels/records/StripData.h"
#include "stage_v2/reels/reel/Reel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class LineControl : public StageKernel::LineControl<ReelEngine> {};

class LineControl1 : public StageKernel::LineControl1<LineControl> {};

// Registers LineControl for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterLineControl(engine::ComponentRegistry& r);

// Registers LineControl1 for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterLineControl1(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::LineControl<Tarvo::StageScene_v2::Play::ReelEngine>;
extern template class Tarvo::StageKernel::LineControl1<Tarvo::StageScene_v2::Play::LineControl>;
