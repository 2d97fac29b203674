#pragma once
// The win presenter of the stage: the kernel's, on this engine's hub and payline display. Here the
// chosen sprite routine is handed to every reel of the scene, and an all-ways stage (whose wins have
// no payline) turns only the cell queue.

#include "stage_kernel/reels/presentation/EffectPlay.h"
#include "stage_v2/data/StageParts.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class LineControl;

struct EffectPlayEngine {
    using Hub = StageSceneData;
    using LineControl = Play::LineControl;
    using Part = IEffectPlay;
};

class EffectPlay : public StageKernel::EffectPlay<EffectPlayEngine> {
public:
    EnumActorHit hittype = EnumActorHit::Hit_Line;

    // The routine the reels start on each lit symbol's sprite; set by Init.
    ActImage ActiveImage = nullptr;

    void SetHitType(EnumActorHit type) override { hittype = type; }

protected:
    void PublishImage(ActImage image) override;
    [[nodiscard]] bool RotatesLines() const override { return hittype != EnumActorHit::Hit_All; }
};

// Registers EffectPlay for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterEffectPlay(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
