#pragma once
// The win presenter of an engine-v1 stage: the kernel's, on this engine's hub and payline display. Here
// the chosen sprite routine is published once for every reel (ActiveImage), and each single win takes
// its payline and reel count from the turning queues.

#include "stage_kernel/parts/ICommon.h"
#include "stage_kernel/reels/presentation/EffectPlay.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/presentation/LineControl.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

struct EffectPlayEngine {
    using Hub = StageSceneData;
    using LineControl = Play::LineControl;
    using Part = StageKernel::ICommon;
};

class EffectPlay : public StageKernel::EffectPlay<EffectPlayEngine> {
public:
    // The routine a reel starts on each lit cell's sprite; replaced by every Init.
    static inline ActImage ActiveImage = nullptr;

    using StageKernel::HighlightImages::BlinkImage;
    // A UI image fades out and in, 0.75 s each way on the fixed time step, then stays fully shown for
    // 1.5 s, and again, until the routine is stopped. Nothing starts it.
    static engine::Routine BlinkImage(engine::Ref<engine::Image> image);

protected:
    void PublishImage(ActImage image) override { ActiveImage = image; }
};

// Registers EffectPlay under the scope "v1" (part of RegisterStageV1Components).
void RegisterEffectPlay(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::EffectPlay<Tarvo::StageScene::Play::EffectPlayEngine>;
