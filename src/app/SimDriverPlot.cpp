// A plot stage on the engine's own queue (SimDriver.h): the stage's plot, its movers, its scenes and its
// pick games run their own routines on frames whose waits all end, beside the cycle's parts; the headless
// plot presenter stands in for the reel group's last steps and for the player's taps.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/SimDriver.h"
#include "app/SimHeadlessPlot.h"
#include "app/SimHeadlessV2.h"
#include "app/SimPlot.h"
#include "core/base/FlagWord.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage600/Plot600.h"

namespace Tarvo::Sim {

using StageScene_v2::StageSceneData;
using SS = Lib::EnumStageSceneState;

namespace {

// The plot stages the own queue plays through: their plots run on the stage's own routines with nothing
// but the reel group's last steps and the player's taps added. `laterSessions`: the stage's long run is
// a player's later sessions, who comes back as soon as the first cycle is over (ComeBackAfterFirstCycle).
// `scenesFirst`: a spin the stage starts by itself (a respin) waits until the plot's walks and scenes of
// the last one are over; otherwise they go on beside it. The chase's catch would stop a respin it came
// in the middle of, and a guest the shop's scenes finish before the run's next spin would ask for the
// shop's game in its place. `stillRun`: the plot holds its stop through a whole free-spin run, and a
// walk still under way when the run comes stops where it stands: the scatter's highlight that starts the
// run lasts its time, as the walks have it in play; in the run nothing of the plot moves, and its frames
// go at once, as any stage's do, so the scatter's screens end in the order of play (a retrigger's count
// before the reels' highlight).
// `leftOut`: what the stage's left-out parts (its script's own game, the run's look) hand the headless
// plot presenter.
struct OwnQueuePlot {
    int stage = 0;
    bool laterSessions = false;
    bool scenesFirst = false;
    bool stillRun = false;
    void (*leftOut)(engine::Engine&, HeadlessPlotPresenter&) = nullptr;
};

// The guest train: a full train's ride is the plot's bonus, the big bonus after the last train the
// script's own game, and the run's look sets the train's multiplier for the run as free spins begin.
void GuestTrainParts(engine::Engine& engine, HeadlessPlotPresenter& presenter) {
    using StageScene_v2::Play::Plot600;
    Plot600* train = engine.FindObjectOfType<Plot600>();
    if (!train) return;
    presenter.ownGame = train->bigbonusGame;
    presenter.plotBonusIsGame = true;
    presenter.runStarts = [t = engine::Ref<Plot600>(train)] {
        if (Plot600* p = t.get()) p->Ev_FreeSpin();
    };
}

// The rock caves (800) play through as {800, false, false, true} but keep the driver's queue for now:
// there each walk ends on its target, while on the own queue, as in play, a walk's last step goes a
// frame's length past it, so the caves' games come some 7 % more often than the driver's figures say.
constexpr std::array kOwnQueuePlots = {OwnQueuePlot{100, false, true}, OwnQueuePlot{300, true, false},
                                       OwnQueuePlot{600, false, false, false, GuestTrainParts}};

// The plot's own routines (its component's and its script's, on the plot's object) still run.
bool PlotScenesRun(engine::Engine& engine, const StageScene_v2::Play::Plot_Common* plot) {
    if (!plot || !plot->gameObject()) return false;
    for (const engine::Component* c : plot->gameObject()->GetComponents<engine::Component>())
        if (engine.routines().LiveCountOf(c->Id()) > 0) return true;
    return false;
}

const OwnQueuePlot* OwnQueuePlotOf(int stage) {
    for (const OwnQueuePlot& p : kOwnQueuePlots)
        if (p.stage == stage) return &p;
    return nullptr;
}

// A catch completed as the scatter showed: its bonus was queued behind the run's start, which does not
// start the run by itself while the bonus is marked next. Nothing runs that queue on; the player taps
// the run's first spin, whose start drops what was queued, and the plot asks again after the run.
bool BonusHeldBehindRun(const StageSceneData& sd, const StageScene_v2::Play::Engine_Std& cycle) {
    using Action = StageScene_v2::Play::Engine_Std::EnumEngineAction;
    return HasFlag(sd.stageState, SS::Es_FS) && HasFlag(sd.stageState, SS::Es_Play) &&
           HasFlag(sd.stageState, SS::Es_BonusNext) && cycle.actionQueue.size() == 1 &&
           cycle.actionQueue.front() == Action::BonusGame;
}

// Frames a spin of a plot stage may take before the driver reports that the stage never came to rest:
// a pick game takes a few frames a pick on top of the cycle's.
constexpr int kMaxPlotFramesPerSpin = 20000;

} // namespace

bool PlotPlaysOnOwnQueue(int stage) { return OwnQueuePlotOf(stage) != nullptr; }

std::vector<engine::ObjectId> SimDriver::PlotKept() const {
    // The plot's component and its script, and the events raised for a frame later.
    std::vector<engine::ObjectId> kept;
    if (const StageScene_v2::Play::Plot_Common* plot = plotPresenter_->Plot(); plot && plot->gameObject())
        for (const engine::Component* c : plot->gameObject()->GetComponents<engine::Component>())
            kept.push_back(c->Id());
    if (const Lib::EventBag* bag = Lib::EventBag::Instance()) kept.push_back(bag->Id());
    return kept;
}

bool SimDriver::PlotAtRest() const {
    if (AtRest()) return true;
    // A won game whose bonus the next cycle's end starts keeps its mark on the stage while the player
    // spins on (nothing runs that could start it before); otherwise the stage rests as any stage does.
    const StageSceneData* sd = presenter_->Hub();
    const Lib::GlobalData* gd = presenter_->Store();
    if (!sd || !gd || !HasFlag(sd->stageState, SS::Es_BonusNext)) return false;
    if (HasFlag(sd->stageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS) ||
        HasFlag(sd->nextState, SS::Es_Respin))
        return false;
    constexpr SS kBusy = SS::Es_Spin | SS::Es_BonusGame | SS::Es_BonusReady;
    return HasFlag(sd->stageState, SS::Es_Play) && (sd->stageState & kBusy) == SS{} && cycle_->actionQueue.empty() &&
           !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup) && engine_->routines().LiveCount() == 0;
}

void SimDriver::StepPlot() {
    // The plot's walks and scenes (a level start, an escape, a catch) move its pieces frame by frame, each
    // step as long as its frame: they play on the frames a player sees, so that each piece ends where it
    // ends in play.
    const StageSceneData* sd = presenter_->Hub();
    bool walking = false;
    if (const StageScene_v2::Play::Plot_Common* plot = plotPresenter_->Plot())
        for (const auto& row : plot->plotData) walking = walking || static_cast<bool>(row.moveCor);
    const bool stillRun = sd && OwnQueuePlotOf(options_.stage)->stillRun &&
                          (HasFlag(sd->stageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS));
    if (sd && (walking || (HasFlag(sd->enumStageState, SS::Es_PlotStop) && !stillRun))) {
        // Such a frame follows the long ones steadily, as a player's frames follow each other: its
        // smoothed length is a frame's, not what the long ones left.
        engine::TimeState& t = engine_->time();
        t.smoothDeltaTime = t.fixedStep;
        engine_->Step();
        ++frames_;
    } else {
        StepAtOnce();
    }
}

engine::Result<void> SimDriver::EnterPlotOnQueue() {
    if (!plotPresenter_->Plot()) return engine::Error{"the stage scene holds no plot"};
    // What the stage's start waits for (the store's prices, the first period) is not the math's and goes;
    // the level start the plot plays as the stage comes up runs to its end.
    engine_->routines().StopAllBut(PlotKept());
    presenter_->runScatterShows = OwnQueuePlotOf(options_.stage)->stillRun;
    if (const auto leftOut = OwnQueuePlotOf(options_.stage)->leftOut) leftOut(*engine_, *plotPresenter_);
    int frames = 0;
    while (!PlotAtRest() && frames < kMaxPlotFramesPerSpin) {
        StepPlot();
        ++frames;
    }
    if (!PlotAtRest())
        return engine::Error{"the plot's level start did not end (state " +
                             std::to_string(static_cast<int>(Hub()->stageState)) + ", live " +
                             std::to_string(engine_->routines().LiveCount()) + ")"};
    (void)plotPresenter_->TakeSpin();
    engine_->routines().StopAll();
    engine_->Step();
    return {};
}

engine::Result<SimSpin> SimDriver::SpinPlotOnQueue() {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    SimSpin spin;
    presenter_->TakeSpinAsk();
    if (auto started = StartSpin(spin); !started) return engine::Error{started.error()};
    const bool inRun = spin.kind == SimSpin::Kind::Free;
    const int runLength = sd->fsMax;
    // What the spin paid is what it credited: the cycle's count-up, the plot's games and its scenes.
    const std::int64_t coinsStart = gd->usr.uInfo.coin;

    presenter_->ClearFault();
    presenter_->StopReels();
    const std::int64_t cyclePay = sd->jsonRule_Engine.rule.bonusFS.totalMoney && inRun ? 0 : cycle_->spinMoney;
    spin.level = sd->winLevel;
    int frames = 0;
    const auto step = [&] {
        const bool gameUp = plotPresenter_->InGame();
        const std::int64_t before = gd->usr.uInfo.coin;
        StepPlot();
        ++frames;
        // A game's count-ups are its pay; a game's result closes in the frame the game goes down.
        if (gameUp || plotPresenter_->InGame()) spin.bonusWin += gd->usr.uInfo.coin - before;
    };
    const auto idle = [&] {
        // Nothing runs, nothing is queued (but a bonus held behind a run's start) and no game waits for
        // a pick: nothing moves before the player taps the spin.
        constexpr SS kBusy = SS::Es_Spin | SS::Es_BonusGame | SS::Es_BonusReady;
        return (cycle_->actionQueue.empty() || BonusHeldBehindRun(*sd, *cycle_)) &&
               engine_->routines().LiveCount() == 0 && (sd->stageState & kBusy) == SS{} && !plotPresenter_->GameUp() &&
               !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
    };
    while (!presenter_->SpinAsked() && !PlotAtRest() && !idle() && presenter_->Fault().empty() &&
           frames < kMaxPlotFramesPerSpin)
        step();
    // A run whose cycle ended with nothing to start its next spin (a plot's bonus held for the run handed
    // the bar back): the player taps the run's next free spin.
    if (!presenter_->SpinAsked() && !PlotAtRest() && idle() &&
        (HasFlag(sd->stageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS)))
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Spin);
    const bool scenesFirst = OwnQueuePlotOf(options_.stage)->scenesFirst;
    while (scenesFirst && presenter_->SpinAsked() && PlotScenesRun(*engine_, plotPresenter_->Plot()) &&
           presenter_->Fault().empty() && frames < kMaxPlotFramesPerSpin)
        step();
    if (!presenter_->Fault().empty()) return engine::Error{presenter_->Fault()};
    if (frames >= kMaxPlotFramesPerSpin || (!presenter_->SpinAsked() && !PlotAtRest())) {
        return engine::Error{"the plot stage did not come to rest (state " +
                             std::to_string(static_cast<int>(sd->stageState)) + ", queue " +
                             std::to_string(cycle_->actionQueue.size()) + ", live " +
                             std::to_string(engine_->routines().LiveCount()) + ")"};
    }
    KeepRunCounts(spin, inRun, runLength);
    const HeadlessPlotPresenter::Spin plot = plotPresenter_->TakeSpin();
    spin.plotCatch = plot.caught;
    spin.plotEscape = plot.escaped;
    spin.bonus = plot.played;
    spin.bigBonus = plot.played && plot.bigBonus;
    spin.chainedCatches = std::max(0, plot.catches - 1);
    spin.chainedGames = std::max(0, plot.games - 1);
    if (!spin.bonus) spin.bonusWin = 0;
    if (spin.bonus && OwnQueuePlotOf(options_.stage)->laterSessions) ComeBackAfterFirstCycle();
    spin.win = gd->usr.uInfo.coin - coinsStart;
    // Beside the cycle's pay and the games': what the plot's scenes credited (a consolation, a reward).
    spin.plotPay = std::max<std::int64_t>(0, spin.win - cyclePay - spin.bonusWin);
    // What still waits for frames is presentation and goes, but the plot's walks and scenes: a spin the
    // stage starts by itself starts at once, and they go on while its reels turn, as in play. Then the
    // virtual clock ticks one frame, so the draws the generator seeds from the clock's millisecond differ
    // from spin to spin, as they do in play.
    if (presenter_->SpinAsked() && !scenesFirst) engine_->routines().StopAllBut(PlotKept());
    else engine_->routines().StopAll();
    engine_->Step();
    return spin;
}

} // namespace Tarvo::Sim
