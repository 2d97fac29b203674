#pragma once
// Respins of an engine-v1 stage: the shared lock respin over the engine's hub. A spin that shows the respin
// symbol holds its cells (or its one-cell reels) and makes the next spin a respin, for as long as the symbol
// keeps coming.
//
// Main thread only. Listens from Awake to OnDestroy (not while the application quits).

#include "stage_kernel/cycle/Respin.h"
#include "stage_v1/data/IRespin.h"
#include "stage_v1/data/StageEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

// The engine's names for the respin that both engines share.
struct RespinNames {
    using Hub = StageSceneData;
    using IRespin = StageScene::IRespin;
    using IRespinSlot = StageScene::IRespinSlot;
    using IRespinReel = StageScene::IRespinReel;
    using EnumRespinType = StageScene::EnumRespinType;
    using EnumReelState = StageScene::EnumReelState;
};

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::Respin<Tarvo::StageScene::Play::RespinNames>;

namespace Tarvo::StageScene::Play {

class Respin : public StageKernel::Respin<RespinNames> {
public:
    // The lock kind is this engine's only one.
    void Init() override;

protected:
    // The respin's watch outlasts the symbols' animation.
    void SymbolsAnimate() override;

    // This engine's draw writes the held cells back into the window: through a respin only a respin
    // symbol that came with this spin, beyond those held, makes the next spin a respin too. A spin that
    // starts the bonus makes none.
    [[nodiscard]] bool CheckRespinNew();
};

// Registers Respin for scene descriptions under the engine's scope (part of RegisterStageV1Components).
void RegisterRespin(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
