#pragma once
// The spin cycle of a stage, whichever engine plays it: one component per stage scene. It books the stake
// when a spin starts, keeps the queue of engine actions that runs between two spins one action per
// EvNg_Action, plays the looping line highlight while the machine waits, and holds every step while the
// stage is paused or a popup is open. Each engine's Engine_Std is built on one and adds its own steps.
//
// `Names` are the engine's names: its data hub (`Hub`) and the enums of the hub's words that the cycle
// reads. The cycle's steps are the engine's own code made once over them, so each engine reads them under
// its own names and no call between two steps goes through an interface.
//
// Main thread only. The steps are defined in SpinCycleSteps.h (spin start, pause wait, highlights),
// SpinCycleQueue.h (spin end and the queue) and SpinCycleFreeSpin.h (the free-spin steps both engines
// take alike), which each engine includes once where it makes its cycle.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/events/EnumEvent.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/cycle/EnumEngineAction.h"

namespace Tarvo::StageKernel {

template <class Names>
class SpinCycle : public engine::Component {
public:
    using Hub = typename Names::Hub;
    using EnumEngineAction = StageKernel::EnumEngineAction;

    // --- Scene objects of the free-spin look (any may be missing) ---
    std::vector<engine::Ref<engine::GameObject>> NSObject, FSObject, retriggerObject;
    engine::Ref<engine::GameObject> fsMent;
    std::vector<engine::Ref<engine::Animator>> FSAnimation;
    engine::Ref<engine::Text> fsAmountText, spinbarFSText, fsAmountResultText, fsResultMoneyText, fsResultFormulaText,
        retriggerAmountText;
    float retriggerTime = 1.5f;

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

    // The cycle's set-up, once the engine has bound the hub: a free-spin rule item without its own parts
    // plays with the normal-spin ones, and the first result is drawn before the first spin.
    void StartCycle();

    // --- Spin start and stops ---
    void Ev_Spin();
    void Ev_SpinStop();
    void Ev_AutoStop();

    // --- Spin end and the queue ---
    void EvRgNg_SpinEn();
    void EvNg_Action();
    void EvCaNg_PlayEn();
    void EvEpNg_PlayHighlightEn();
    void EvEpNg_PlayTotalHighlightEn();
    // A plot asks for its bonus game: queued unless one is on its way, and started at once when the cycle is
    // idle.
    void EvNg_ActionBonus();
    void StopAction();
    void ClearAction();
    // Queues one action with its side effects (a free-spin start or end, the jackpot's batch settlement).
    void ActionEnQueue(EnumEngineAction action);

    // The pay totals of the stopped spin: the jackpot win joins the evaluator's total pay, the pay rule
    // adjusts it (except in free spins paid as one total), the free-spin or boost multiplier applies, and a
    // spin of a run paid as one total is booked into the run.
    virtual void PayCheck();
    // The engine's own steps of a spin end: the queue after the pay totals.
    virtual void FillQueue(bool S, bool B, bool R, bool T, bool J) = 0;
    // The engine's own actions: the cycle end, and the end of a free-spin run.
    virtual void RunCycleEnd() = 0;
    virtual engine::Routine EndFreeSpin() = 0;

    // Holds a routine while the stage is paused or a popup is open, keeping the watched steps alive.
    // Steps await it only while `Paused()`: a stage that is not held goes on without a nested routine.
    engine::Routine WaitPause();
    [[nodiscard]] bool Paused() const;
    // The pending automatic next spin; kept in autoCor.
    engine::Routine AutoStartNext();
    // Waits while a big-win screen shows, then raises the event one frame later. Nothing starts it.
    engine::Routine WaitBigWin(Lib::EnumEvent e);
    // After a bonus game's end, the stage's bonus-end wait: the locks come back and the queue goes on.
    engine::Routine BonusEndCor();

    // --- Free spins (SpinCycleFreeSpin.h) ---
    // The scatter's end: a run's start, or the package choice when the scatter offers one.
    void EvScNg_PlayScatterEn();
    // A run starts: its won coins from zero, the free-spin rules and their announcement.
    virtual void SetFreeSpinData();
    void Retrigger();
    // Closes the result popup after the free-spin setting's wait, when it is still shown.
    engine::Routine FSAutoClose();
    // The engine's own close of a run's result.
    virtual void CloseFreeSpin() = 0;
    // The first steps of that close: the run's free-spin words end, normal-spin draws are next, and
    // its result popup closes.
    void CloseRunState();
    void SetNormalSpinData();
    // A saved run with spins left goes on: the free-spin rules, strips and look, and its next result.
    void ResumeRun();
    // A saved run every spin of which was played: its result once the loading gauge is full (unset: at
    // once), and a normal result drawn.
    engine::Routine ShowEndedRun(std::function<bool()> gaugeFull);
    // The run's total into the analytics, in the player's level units.
    void BookRunPay();
    // The end of a run that the engine shows itself: its music stops, its result texts fill, its total is
    // booked and the result popup shows.
    void ShowRunResult();

    [[nodiscard]] Lib::GlobalData* gData() const { return gData_.get(); }
    [[nodiscard]] Hub* sData() const { return sData_.get(); }

protected:
    // Binds the stores and hears the engine's events, as soon as the component is made.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { isquitting = true; }
    // Finds the global store and the hub, and gives the hub's result popup the cycle's auto close.
    virtual void Bind();
    // The engine's own list of the events it hears.
    virtual void EventRegister() = 0;

    using SS = Lib::EnumStageSceneState;
    using HS = EnumStageHitState;
    using EnumEvent = Lib::EnumEvent;
    using EventBag = Lib::EventBag;
    using EnumActionState = Lib::EnumActionState;

    [[nodiscard]] int W() const;
    [[nodiscard]] bool HasBoostSpins() const;
    [[nodiscard]] bool Queued(EnumEngineAction action) const;
    void PlaySound(int type);
    void StopSound(int type);
    void BookNormalSpin();

    // The engine's own steps of a spin start: the stake booking of the cancelled pay, the periodic
    // analytics of the spin started, and the sound the next EvSn_Play or EvSn_Stop names.
    virtual void BookCancelledPay() = 0;
    virtual void CheckAnalytics() = 0;
    virtual void SetSoundType(int type) = 0;
    // The reports of a spin end each engine sends its own way: the finished run's free-spin line, and the
    // notice of an ultra win.
    virtual void SendFSUdpAnalytics() = 0;
    virtual void PostUltraWin() = 0;

    // The win actions of a stopped spin, queued in this order; true when a big win may be presented at
    // once, with nothing between the total highlight and its count-up.
    bool QueueWinActions(bool S, bool B, bool R, bool J);
    // The tail of the queue after the count-up: a respin, a run's start, retrigger or end, the cycle end
    // with what follows it, or the bonus game.
    void QueueTail(bool S, bool B, bool R, bool T);
    // The stage's scatter lets the player choose the run's package.
    [[nodiscard]] bool SelectScatter() const;
    // The generation state of free spins and of normal spins, boosted while the player has boost spins.
    [[nodiscard]] typename Names::EnumGenState FsGen() const;
    [[nodiscard]] typename Names::EnumGenState NsGen() const;
    // The engine's own steps around a spin end: what is left in the queue when the reels stop, the
    // settlement of the open batch that queueing the jackpot asks for, the steps just before and just after
    // the next result is drawn, what follows the count-up's start, and the actions the cycle leaves to it.
    virtual void DropLeftoverQueue() { actionQueue.clear(); }
    // The engine's own steps of the pay totals: before them, once a spin of a run paid as one total is in
    // the run's total, and once any other spin's win `X` (with the jackpot part `J`) is in.
    // The engine's own note of a bonus asked for, and whether the cycle was idle then.
    virtual void BonusAsked(bool idle) { (void)idle; }
    virtual void BeforePayCheck() {}
    virtual void TotalPaidSpinBooked() {}
    virtual void PaidSpinBooked(double X, std::int64_t J, bool inFs) { (void)X, (void)J, (void)inFs; }
    // The jackpot part of the stopped spin's win: none with a respin hit.
    [[nodiscard]] std::int64_t JackpotPart() const;
    virtual void SettleBatch();
    virtual void BeforeNextDraw() {}
    virtual void AfterNextDraw() {}
    virtual void CoinActionStarted() {}
    virtual void RunOtherAction(EnumEngineAction action) { (void)action; }
    // Whether the stage's fast next spin lets the count-up start under the total highlight, and how long
    // the fast advance to a cycle end waits.
    [[nodiscard]] virtual bool FastNextTakesCoin() const { return true; }
    [[nodiscard]] virtual float FastCycleEndWait() const;
    // The total highlight has one advance of the queue to give: the fast advance, the big win's early
    // count-up or the highlight's end, whichever comes first. True for the first asker only, on an engine
    // whose names ask for it (`kOneTotalAdvance`); always true otherwise, each of them advancing.
    [[nodiscard]] bool TakeTotalAdvance();
    [[nodiscard]] bool LastFreeSpinPlayed() const;
    engine::Routine SpinEnCor();
    engine::Routine TotalHighlightWait();

    engine::Routine FastPlay(float wait);
    // The advance the running total highlight gave away; none while no total highlight runs.
    bool totalAdvanceTaken_ = true;
    engine::Routine FastBonusStart();
    engine::Routine HighlightLoop();
    engine::Routine CoinActionWait(bool wait);
    void FSMHighlight();
    void PlayHighlight();
    void RunNextAction();
    engine::Routine ActionCor();
    engine::Routine RetriggerCor();
    // The change into free spins: the run's look over the change time, then its first spin by itself when
    // the engine lets it (`RunAutoStarts`). A restored run shows no announcement and leaves the state as it is.
    engine::Routine ChangeFSCor(bool restore);
    // Whether the change into a run starts its spins by itself, beside a run with spins left.
    [[nodiscard]] virtual bool RunAutoStarts() const = 0;
    // The change back to normal spins: the normal-spin look over the change time (watched by the watchdog
    // where the engine's names ask, `kWatchNormalSpinChange`), the plot's check, then the queue goes on.
    engine::Routine NormalSpinCor();
    // The engine's own queueing once the change back to normal spins is through (a bonus due then).
    virtual void AfterNormalSpinChange() = 0;
    // The run's result: spins played, total won and the formula of its base and multiplier.
    void FillResultTexts();

    engine::Ref<Lib::GlobalData> gData_;
    engine::Ref<Hub> sData_;
};

} // namespace Tarvo::StageKernel
