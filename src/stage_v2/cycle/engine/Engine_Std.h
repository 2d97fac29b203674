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
#include <vector>

#include "core/events/EnumEvent.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_v2/data/ICommon.h"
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

class Engine_Std : public engine::Component, public ICommon {
public:
    enum class EnumEngineAction : int {
        None = 0,
        SpinStart = 1,
        NormalSpin = 2,
        FreeSpin = 3,
        Retrigger = 4,
        Respin = 5,
        BonusGame = 6,
        SpecialHighlight = 7,
        TotalHighlight = 8,
        Highlight = 9,
        CoinAction = 10,
        SymbolAction = 11,
        Jackpot = 12,
        LevelUp = 13,
        BonusGameEnd = 14,
        FreeSpinEnd = 15,
        CycleEnd = 16,
        HitAction = 17,
        FiveOfKind = 18,
    };

    // --- Scene objects of the free-spin look (any may be missing) ---
    std::vector<engine::Ref<engine::GameObject>> NSObject, FSObject, retriggerObject;
    engine::Ref<engine::GameObject> fsMent;
    std::vector<engine::Ref<engine::Animator>> FSAnimation;
    engine::Ref<engine::Text> fsAmountText, spinbarFSText, fsAmountResultText, fsResultMoneyText, fsResultFormulaText,
        retriggerAmountText;
    float retriggerTime = 1.5f;
    float autoWaitTime = 0.5f;

    // --- Cycle state ---
    bool spinCancel = false;    // the queued spin start is skipped: auto play was stopped
    std::int64_t spinMoney = 0; // the win of the spin just evaluated, for the count-up
    std::deque<EnumEngineAction> actionQueue;
    engine::RoutineHandle autoCor; // the pending automatic next spin
    bool totalhighlight = false;
    bool isquitting = false;
    // The end of a run was queued by this spin, and with it the first normal-spin result drawn.
    bool fsEndDrawn_ = false;
    // The run is the prize of a bonus game that still runs (the multi bonus's wheel gave it): the engine
    // plays its spins, and the bonus shows its result and ends it.
    bool bonusRun_ = false;

    // Set-up by the stage start-up, after the evaluator, the pay rule and the plot: draws the first result.
    void Init() override;

    // --- Spin start and stops ---
    void Ev_Spin();
    void Ev_SpinStop();
    void Ev_AutoStop();

    // --- Spin end and the queue ---
    void EvRgNg_SpinEn();
    void EvNg_Action();
    void EvNg_ActionBonus();
    void EvEpNg_PlayHighlightEn();
    void EvEpNg_PlayTotalHighlightEn();
    void EvCaNg_PlayEn();
    void EvBnNg_PlayBonusEn();
    void EvBnNg_PlayBonusEnNoReset();

    // Turns the stopped spin's evaluated result into the win to credit and books its counters.
    void PayCheck();
    // Queues one action with its side effects (a free-spin start or end, the jackpot's batch settlement).
    void ActionEnQueue(EnumEngineAction action);
    void StopAction();
    void ClearAction();

    // Holds a routine while the stage is paused or a popup is open, keeping the watched steps alive.
    engine::Routine WaitPause();
    // The pending automatic next spin; kept in autoCor.
    engine::Routine AutoStartNext();
    // Waits while a big-win screen shows, then raises the event one frame later. Nothing starts it.
    engine::Routine WaitBigWin(Lib::EnumEvent e);

    // --- Free-spin entry, retrigger and exit (Engine_StdFreeSpin.cpp) ---
    void NormalSpin();
    void FreeSpin();
    void ImportFreeSpin();
    void Retrigger();
    void EvScNg_PlayScatterEn();
    void CloseFreeSpinBigwin();
    // Bound to the result popup's close button.
    void CloseFreeSpin();
    // Bound to the choice buttons of a select-type scatter.
    void FsSelect(int index);
    // Closes the result popup after the free-spin setting's wait, when it is still shown.
    engine::Routine FSAutoClose();
    engine::Routine EndFreeSpin();
    void SetFreeSpinData();
    void SetNormalSpinData();
    // The change to normal spins queues the bonus game that is due then, and says whether it did.
    bool QueueBonusAfterRun();

    [[nodiscard]] Lib::GlobalData* gData() const;
    [[nodiscard]] StageSceneData* sData() const;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void Bind();
    void EventRegister();
    void EventUnRegister();
    [[nodiscard]] int W() const;
    [[nodiscard]] bool HasBoostSpins() const;
    [[nodiscard]] bool Queued(EnumEngineAction action) const;
    void PlaySound(int type);
    void StopSound(int type);
    void BookCancelledPay();
    void BookNormalSpin();
    [[nodiscard]] bool LastFreeSpinPlayed() const;
    void FillQueue(bool S, bool B, bool R, bool T, bool J);

    engine::Routine SpinEnCor();
    engine::Routine ActionCor();
    engine::Routine FastPlay(float wait);
    engine::Routine FastBonusStart();
    engine::Routine TotalHighlightWait();
    engine::Routine HighlightLoop();
    engine::Routine CoinActionWait(bool wait);
    engine::Routine BonusEndCor();
    engine::Routine ChangeFreeSpin(bool restore);
    engine::Routine ChangeFSCor(bool restore);
    engine::Routine RetriggerCor();
    engine::Routine NormalSpinCor();
    engine::Routine ImportCor();
    engine::Routine WaitAndRunNext(float wait);
    void FillResultTexts();
    [[nodiscard]] bool SelectScatter() const;
    [[nodiscard]] EnumGenState FsGen() const;
    void RunCycleEnd();
    void FSMHighlight();
    void PlayHighlight();
    void RunNextAction();
    void PayBook(double X, std::int64_t J);

    engine::Ref<Lib::GlobalData> gData_;
    engine::Ref<StageSceneData> sData_;
};

// Registers Engine_Std for scene descriptions (part of RegisterEngineComponents).
void RegisterEngine_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
