#pragma once
// The spin cycle of an engine-v1 stage (stages 400 and 500): the shared spin cycle over this engine's hub,
// with its own pay totals, the order in which it fills its queue, its cycle and bonus ends, and its free
// spins. It books the stake when a spin starts, evaluates the stopped spin, queues the after-spin actions
// and runs them one per EvNg_Action, drawing the next result one spin ahead; it meets the other parts only
// through events, the data hub and the global store's watchdog.
//
// Main thread only. Sources: the set-up and the stake (Engine_Std.cpp), the spin end and the queue
// (Engine_StdQueue.cpp), the symbol counts of the pay totals (Engine_StdPay.cpp), free spins
// (Engine_StdFreeSpin.cpp).

#include <cstdint>
#include <functional>

#include "engine/object/Routine.h"
#include "stage_kernel/cycle/SpinCycle.h"
#include "stage_v1/data/StageEnums.h"
#include "stage_v1/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

// The engine's names for the spin cycle that both engines share.
struct CycleNames {
    using Hub = StageSceneData;
    using EnumAfterSpinState = StageScene::EnumAfterSpinState;
    using EnumSpinbarAction = StageScene::EnumSpinbarAction;
    using EnumGenState = StageScene::EnumGenState;
    using EnumStageOption = StageScene::EnumStageOption;
    using EnumBonusAction = StageScene::EnumBonusAction;
    using EnumInitFlag = StageScene::EnumInitFlag;
    // Seconds the watchdog gives a scatter's presentation and a bonus game's start.
    static constexpr float kFreeSpinWatch = 5;
    static constexpr float kBonusGameWatch = 9;
    // The total highlight moves the queue on once, whichever of its advances comes first.
    static constexpr bool kOneTotalAdvance = true;
    // The watchdog does not watch the change back to normal spins.
    static constexpr bool kWatchNormalSpinChange = false;
    // The generation level whose spins the analytics count.
    static int GenLevIdx(const Hub& h) { return h.boostLevGenIdx; }
    // The hub's seam by which its result popup starts the cycle's auto close.
    static std::function<void()>& StartFsAutoClose(Hub& h) { return h.seams.startFsAutoClose; }
    // Seconds the change into and out of free spins takes.
    static float FSChangeTime(const Hub& h) { return h.FSChangeTime; }
    // Seconds the stage waits after a bonus game's end.
    static float BonusEndWaitTime(const Hub& h) { return h.bonusEndWaitTime; }
};

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::SpinCycle<Tarvo::StageScene::Play::CycleNames>;

namespace Tarvo::StageScene::Play {

class Engine_Std : public StageKernel::SpinCycle<CycleNames>, public ICommon {
public:
    // Set-up by the stage start-up, last of its steps: draws the first result.
    void Init() override;

    // A spin asked for by the spin bar (the shared booking, and the win it still credits).
    void Ev_Spin();

    // --- Bonus requests and bonus end ---
    void EvBnNg_PlayBonusEn();
    // A saved bonus game's restore asks nothing of the engine.
    void EvPlay_ImportBonus() {}
    // The stage is being left: the win not yet counted up is credited before the batch is settled.
    void EvNet_PeriodStop();

    // --- Free spins (Engine_StdFreeSpin.cpp) ---
    void FreeSpin();
    void NormalSpin();
    void ImportFreeSpin();
    void CloseFreeSpinBigwin();
    // Bound to the result popup's close button.
    void CloseFreeSpin() override;
    // Bound to the choice buttons of a select-type scatter.
    void FsSelect(int index);
    engine::Routine EndFreeSpin() override;
    void SetFreeSpinData() override;
    // The former change back to normal spins; nothing starts it.
    engine::Routine ChangeNormalSpin_old();

    // The spin's win that is in the open batch but not yet counted up; 0 once the count-up took it.
    [[nodiscard]] std::int64_t PendingWin() const { return pendingWin_; }

protected:
    void OnDestroy() override;
    // The shared binding, and the hub's engine part.
    void Bind() override;

private:
    void EventRegister() override;
    void EventUnRegister();
    void BookCancelledPay() override;
    void CheckAnalytics() override;
    void SetSoundType(int type) override;
    void SendFSUdpAnalytics() override;
    void PostUltraWin() override {}
    void BeforePayCheck() override;
    void FillQueue(bool S, bool B, bool R, bool T, bool J) override;
    void RunCycleEnd() override;
    void DropLeftoverQueue() override;
    void SettleBatch() override;
    void BeforeNextDraw() override;
    void AfterNextDraw() override;
    void CoinActionStarted() override;
    void RunOtherAction(EnumEngineAction action) override;
    [[nodiscard]] bool FastNextTakesCoin() const override;
    [[nodiscard]] float FastCycleEndWait() const override { return 1.0f; }

    void BookBatch();
    void BookSpinAnalytics(bool inRespin);
    engine::Routine ChangeFreeSpin(bool isimport);
    [[nodiscard]] bool RunAutoStarts() const override;
    void AfterNormalSpinChange() override;
    engine::Routine ImportFSCor();
    engine::Routine WaitAndRunNext();
    void PickForcedHitSpin();

    std::int64_t pendingWin_ = 0;
};

// Registers Engine_Std for scene descriptions under the engine's scope (part of RegisterStageV1Components).
void RegisterEngine_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
