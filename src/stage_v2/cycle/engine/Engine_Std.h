#pragma once
// The spin cycle of an engine-v2 stage: one component per stage scene. It books the stake when a spin
// starts, totals the pay when the reels stop, fills its queue of engine actions in a fixed order and runs
// it one action per EvNg_Action, each action handing control to the part that owns it; meanwhile it has
// the generator draw the next result, so the result always exists one spin ahead. It meets the other
// parts only through events, the data hub and the global store's watchdog.
//
// Main thread only. Sources: the spin start and set-up (Engine_Std.cpp), the spin end and the queue
// (Engine_StdQueue.cpp), the pay totals (Engine_StdPay.cpp), free spins (Engine_StdFreeSpin.cpp).

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/events/EnumEvent.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_kernel/cycle/SpinCycle.h"
#include "stage_v2/data/ICommon.h"
#include "stage_v2/data/RuleEnums.h"
#include "stage_v2/data/StageEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

// The engine's names for the spin cycle that both engines share.
struct CycleNames {
    using Hub = StageSceneData;
    using EnumAfterSpinState = StageScene_v2::EnumAfterSpinState;
    using EnumSpinbarAction = StageScene_v2::EnumSpinbarAction;
    using EnumGenState = StageScene_v2::EnumGenState;
    using EnumStageOption = StageScene_v2::EnumStageOption;
    using EnumBonusAction = StageScene_v2::EnumBonusAction;
    using EnumInitFlag = StageScene_v2::EnumInitFlag;
    // Seconds the watchdog gives a scatter's presentation and a bonus game's start.
    static constexpr float kFreeSpinWatch = 10;
    static constexpr float kBonusGameWatch = 20;
    // Each of the total highlight's advances moves the queue on, as this engine's sessions are tuned to.
    static constexpr bool kOneTotalAdvance = false;
    // The watchdog watches the change back to normal spins for its change time.
    static constexpr bool kWatchNormalSpinChange = true;
    // The generation level whose spins the analytics count.
    static int GenLevIdx(const Hub& h);
    // The hub's seam by which its result popup starts the cycle's auto close.
    static std::function<void()>& StartFsAutoClose(Hub& h);
    // Seconds the change into and out of free spins takes.
    static float FSChangeTime(const Hub& h);
    // Seconds the stage waits after a bonus game's end.
    static float BonusEndWaitTime(const Hub& h);
};

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::SpinCycle<Tarvo::StageScene_v2::Play::CycleNames>;

namespace Tarvo::StageScene_v2::Play {

class Engine_Std : public StageKernel::SpinCycle<CycleNames>, public ICommon {
public:
    // Seconds before the queue goes on once free spins close (the rest of the free-spin look is the shared
    // cycle's).
    float autoWaitTime = 0.5f;

    // Set-up by the stage start-up, after the evaluator, the pay rule and the plot: draws the first result.
    void Init() override;

    // --- Bonus requests and bonus end (the spin end and the queue are the shared cycle's) ---
    void EvBnNg_PlayBonusEn();
    void EvBnNg_PlayBonusEnNoReset();

    // --- Free-spin entry, retrigger and exit (Engine_StdFreeSpin.cpp) ---
    void NormalSpin();
    void FreeSpin();
    void ImportFreeSpin();
    void CloseFreeSpinBigwin();
    // Bound to the result popup's close button.
    void CloseFreeSpin() override;
    // Bound to the choice buttons of a select-type scatter.
    void FsSelect(int index);
    engine::Routine EndFreeSpin() override;
    // Who closes an ended run: the bonus that gave it, the parts that pay its total, or the result popup.
    enum class RunEnd { Bonus, Total, Result };
    // The books of a run's end once the stage has stood a moment on its last spin (the run's end keeps
    // them after its wait, a presenter without a screen at once): the stage state saved, the run's total
    // settled (act 11100), and the run handed to who closes it (the result popup shown).
    RunEnd KeepRunEndBooks();
    // The change to normal spins queues the bonus game that is due then, and says whether it did.
    bool QueueBonusAfterRun();

private:
    void EventRegister() override;
    void EventUnRegister();
    void BookCancelledPay() override;
    void CheckAnalytics() override;
    void SetSoundType(int type) override;
    void SendFSUdpAnalytics() override;
    void PostUltraWin() override;
    void FillQueue(bool S, bool B, bool R, bool T, bool J) override;
    void BonusAsked(bool idle) override;
    void TotalPaidSpinBooked() override;
    void PaidSpinBooked(double X, std::int64_t J, bool inFs) override;

    engine::Routine ChangeFreeSpin(bool restore);
    [[nodiscard]] bool RunAutoStarts() const override;
    void AfterNormalSpinChange() override;
    engine::Routine ImportCor();
    engine::Routine WaitAndRunNext(float wait);
    void RunCycleEnd() override;
    void PayBook(double X, std::int64_t J);
};

// Registers Engine_Std for scene descriptions (part of RegisterEngineComponents).
void RegisterEngine_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
