#pragma once
// Respins of an engine-v2 stage: the shared respin (the Lock kind) over the engine's hub, and v2's own
// Spin3: a hold-and-spin run played as free spins, in which every new respin symbol is held and resets
// the run's spin count, shown on the run's counters and closed with its total.
//
// Main thread only. Listens from Awake to OnDestroy (not while the application quits).

#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "stage_kernel/cycle/Respin.h"
#include "stage_v2/data/IRespin.h"
#include "stage_v2/data/StageEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

// The engine's names for the respin that both engines share.
struct RespinNames {
    using Hub = StageSceneData;
    using IRespin = StageScene_v2::IRespin;
    using IRespinSlot = StageScene_v2::IRespinSlot;
    using IRespinReel = StageScene_v2::IRespinReel;
    using EnumRespinType = StageScene_v2::EnumRespinType;
    using EnumReelState = StageScene_v2::EnumReelState;
};

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::Respin<Tarvo::StageScene_v2::Play::RespinNames>;

namespace Tarvo::StageScene_v2::Play {

class Respin : public StageKernel::Respin<RespinNames> {
public:
    engine::Ref<engine::Text> freeSpinCount;   // "{0}/{1}" of the run's spins left and awarded
    engine::Ref<engine::Text> respinCountText; // the run's spins left
    engine::Ref<engine::Text> fsResultText;    // the run's total at its end

    void Init() override;
    void Ev_FreeSpinEn();
    // Settles the run's total with the in-app server and counts it up; no path calls it.
    void CloseFreeSpin();

protected:
    void Awake() override;
    void BeforeSymbolsStop() override;
    void AfterSymbolsStop() override;
    [[nodiscard]] bool ReleaseNow() override;

private:
    [[nodiscard]] bool CheckRespinSpin3();
    void CheckSpin3();
};

// Registers Respin for scene descriptions (part of RegisterFeatureComponents).
void RegisterRespin(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
