#pragma once
// The reel group of engine-v1 stages whose rightmost reel is a different reel in normal spins and in
// free spins: the kernel's, over this engine's standard reel group. Leaving the stage credits the pending
// win silently, and its respin step never clears the fixed cells.

#include "stage_kernel/reels/group/ReelGroup_lastReel.h"
#include "stage_v1/reels/group/ReelGroup_Std.h"

namespace engine {
class ComponentRegistry;
}

extern template class Tarvo::StageKernel::ReelGroup_lastReel<Tarvo::StageScene::Play::ReelGroupEngine,
                                                             Tarvo::StageScene::Play::ReelGroup_Std>;

namespace Tarvo::StageScene::Play {

class ReelGroup_lastReel : public StageKernel::ReelGroup_lastReel<ReelGroupEngine, ReelGroup_Std> {
public:
    void Respin() override;

protected:
    [[nodiscard]] bool LogsLeaveCredit() const override { return false; }
};

// Registers ReelGroup_lastReel as "v1:ReelGroup_lastReel" (part of RegisterStageV1Components).
void RegisterReelGroup_lastReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
