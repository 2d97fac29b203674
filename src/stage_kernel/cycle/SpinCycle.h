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
// Main thread only. The steps are defined in SpinCycleSteps.h, which each engine includes once where it
// makes its cycle.

#include <cstdint>
#include <deque>

#include "core/events/EnumEvent.h"
#include "core/store/GlobalData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_kernel/cycle/EnumEngineAction.h"

namespace Tarvo::StageKernel {

template <class Names>
class SpinCycle : public engine::Component {
public:
    using Hub = typename Names::Hub;
    using EnumEngineAction = StageKernel::EnumEngineAction;

    // --- Cycle state ---
    bool spinCancel = false;    // the queued spin start is skipped: auto play was stopped
    std::int64_t spinMoney = 0; // the win of the spin just evaluated, for the count-up
    std::deque<EnumEngineAction> actionQueue;
    engine::RoutineHandle autoCor; // the pending automatic next spin
    bool totalhighlight = false;
    bool isquitting = false;

    // --- Spin start and stops ---
    void Ev_Spin();
    void Ev_SpinStop();
    void Ev_AutoStop();

    // --- The queue ---
    void EvNg_Action();
    void EvEpNg_PlayHighlightEn();
    void EvEpNg_PlayTotalHighlightEn();
    void StopAction();
    void ClearAction();

    // Holds a routine while the stage is paused or a popup is open, keeping the watched steps alive.
    engine::Routine WaitPause();
    // The pending automatic next spin; kept in autoCor.
    engine::Routine AutoStartNext();
    // Waits while a big-win screen shows, then raises the event one frame later. Nothing starts it.
    engine::Routine WaitBigWin(Lib::EnumEvent e);

    [[nodiscard]] Lib::GlobalData* gData() const { return gData_.get(); }
    [[nodiscard]] Hub* sData() const { return sData_.get(); }

protected:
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

    engine::Routine FastPlay(float wait);
    engine::Routine FastBonusStart();
    engine::Routine HighlightLoop();
    engine::Routine CoinActionWait(bool wait);
    void FSMHighlight();
    void PlayHighlight();
    void RunNextAction();
    // The engine's step that runs the first queued action.
    virtual engine::Routine ActionCor() = 0;

    engine::Ref<Lib::GlobalData> gData_;
    engine::Ref<Hub> sData_;
};

} // namespace Tarvo::StageKernel
