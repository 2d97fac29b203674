// A plot stage on the engine's own queue (SimDriver.h): the stage's plot, its movers, its scenes and its
// pick games run their own routines on frames whose waits all end, beside the cycle's parts; the headless
// plot presenter stands in for the reel group's last steps and for the player's taps.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SimDriver.h"
#include "app/SimHeadlessPlot.h"
#include "app/SimHeadlessV2.h"
#include "app/SimPlot.h"
#include "app/harness/ArcheryPlay.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "stage_v2/plots/stage1200/Plot1200.h"
#include "stage_v2/plots/stage1500/Plot1500.h"
#include "stage_v2/plots/stage1800/Plot1800.h"
#include "stage_v2/plots/stage600/Plot600.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"

namespace Tarvo::Sim {

using StageScene_v2::StageSceneData;
using SS = Lib::EnumStageSceneState;

namespace {

// The plot stages the simulator plays: their plots run on the stage's own routines with nothing
// but the reel group's last steps and the player's taps added. `laterSessions`: the stage's long run is
// a player's later sessions, who comes back as soon as the first cycle is over (ComeBackAfterFirstCycle).
// `scenesFirst`: a spin the stage starts by itself (a respin) waits until the plot's walks and scenes of
// the last one are over; otherwise they go on beside it. The chase's catch would stop a respin it came
// in the middle of, and a guest the shop's scenes finish before the run's next spin would ask for the
// shop's game in its place; the ladder's arrow reaches its next rung before the next reels stop.
// `scattersOnReelTime`: the scatters' highlight lasts as long as the reels'
// (HeadlessPresenterV2::PlayScattersOnReelTime); the bingo card's finish steps a run's retrigger on a
// player's frames. `idling`: the plot's scenes loop for ever once it says it waits for nothing (the
// pets' idles); the stage rests with them running, and they go on beside every next spin.
// `restingScenes`: how many of the plot's routines go on for as long as the stage stands (a blinking
// candidate); a stage at rest still runs them, and they go on beside the next spin.
// `tapsOffBeat`: the player taps the next spin after a wait of their own, not on a frame's beat. The
// stage's forced hits draw from the clock's millisecond, of which one frame a spin walks only sixty.
// `reelsOut`: the scene keeps the reel group only because the plot refers to its reels; the headless
// presenters stand in for it, so it hears nothing and turns nothing (its own stop would book the spin's
// stop a second time, after the plot's catch, and move the queue on twice).
// `fishTank`: the tank's scenes (a fish swimming to its food, a gauge moving, a dead fish waiting for
// its tap) go on beside the player's spins, as in play; the player waits only for a dead fish to tap,
// its payout and the next fish's entry.
// `stillRun`: the plot holds its stop through a whole free-spin run, and a walk still under way when the
// run comes stops where it stands: the scatter's highlight that starts the run lasts its time, as the
// walks have it in play; in the run nothing of the plot moves, and its frames go at once, as any stage's
// do, so the scatter's screens end in the order of play (a retrigger's count before the reels'
// highlight).
// `reelsTurn`: the next spin's reels turn for a played spin's frames while the plot's scenes go on, so a
// walk that ends while they turn holds its game until they stop, and the symbols of that stop walk
// nobody, as in play.
// `leftOut`: what the stage's left-out parts (its script's own game, the run's look) hand the headless
// plot presenter.
// `playersSpins`: the plot's scenes (nobles walking out their time on the strip) go on beside the spins
// on a player's frames, and every spin lasts at least a player's spin of them (kPlayerSpinFrames, the
// closing tick among them), as in play, so a noble stays as many spins as it stays in play.
struct OwnQueuePlot {
    int stage = 0;
    bool laterSessions = false;
    bool scenesFirst = false;
    bool scattersOnReelTime = false;
    bool (*idling)(const StageScene_v2::Play::Plot_Common&) = nullptr;
    bool reelsOut = false;
    bool fishTank = false;
    std::size_t (*restingScenes)(const StageScene_v2::Play::Plot_Common&) = nullptr;
    bool tapsOffBeat = false;
    bool stillRun = false;
    bool reelsTurn = false;
    void (*leftOut)(engine::Engine&, HeadlessPlotPresenter&) = nullptr;
    bool playersSpins = false;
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

// The noble glade: the targets' archery is the plot's own game, and its shoot button waits for the
// player, who shoots each arrow after a wait of their own and closes the result, as in play.
void NobleGladeParts(engine::Engine& engine, HeadlessPlotPresenter& presenter) {
    using StageScene_v2::Play::Plot1800;
    Plot1800* nobles = engine.FindObjectOfType<Plot1800>();
    const StageScene_v2::Play::Plot_Common* common = nobles ? nobles->commonPlot.get() : nullptr;
    if (!common) return;
    presenter.ownGame = common->customBonusGame;
    struct Archer {
        explicit Archer(std::int32_t seed) : taps(seed) {}
        StageScene_v2::ArcheryTaps taps;
        StageScene_v2::BonusPlay play;
        bool up = false;
    };
    presenter.playerTaps = [&engine, n = engine::Ref<Plot1800>(nobles),
                            archer = std::make_shared<Archer>(presenter.seed)] {
        Plot1800* plot = n.get();
        const StageScene_v2::Play::Plot_Common* c = plot ? plot->commonPlot.get() : nullptr;
        const engine::GameObject* root = c && c->customBonusGame ? c->customBonusGame->gameObject() : nullptr;
        const bool up = root && root->activeInHierarchy();
        const bool fresh = up && !archer->up;
        archer->up = up;
        if (!up) return;
        // Here only the taps count: the arrows' notes start afresh with each game.
        if (fresh) archer->play = {};
        (void)archer->taps.Step(engine, *plot, archer->play, fresh);
    };
}

// The nobles' walks, entries and treasures (the script's own routines) go on beside the spins, stood
// still while the plot holds its stop; the player waits for the rows' completions and games.
std::size_t NoblesAbout(const StageScene_v2::Play::Plot_Common& plot) {
    const StageScene_v2::Play::Plot_Base* script = plot.customPlot.get();
    return script ? engine::Engine::Get().routines().LiveCountOf(script->Id()) : 0;
}

// The pets wait for nothing but the reels: no pet grown into the collection on its way there, and a pet
// on the machine has shown its want. Between two wants it plays its action or its growth, then asks.
bool PetsIdle(const StageScene_v2::Play::Plot_Common& plot) {
    // Asked several times a frame: the pets are looked for on the plot's object once for each plot.
    using Pets = StageScene_v2::Play::Plot1100;
    thread_local engine::ObjectId petsOf{};
    thread_local engine::Ref<Pets> found;
    if (plot.Id() != petsOf) {
        petsOf = plot.Id();
        found = plot.gameObject() ? plot.gameObject()->GetComponent<Pets>() : nullptr;
    }
    const Pets* pets = found.get();
    if (!pets) return true;
    if (pets->finishing || plot.isRestart) return false;
    return pets->currentPet < 0 || pets->currentWant >= 0;
}

// The ladder's candidate rung blinks from the moment it shows until a spin builds it or switches it.
std::size_t LadderCandidateBlinks(const StageScene_v2::Play::Plot_Common& plot) {
    const auto* ladder = dynamic_cast<const StageScene_v2::Play::Plot1200*>(plot.customPlot.get());
    return ladder && ladder->Candidate() ? 1 : 0;
}

// The routines the plot's own parts (its component and its script, on the plot's object) run.
std::size_t PlotLiveCount(engine::Engine& engine, const StageScene_v2::Play::Plot_Common* plot) {
    std::size_t n = 0;
    if (plot && plot->gameObject())
        for (const engine::Component* c : plot->gameObject()->GetComponents<engine::Component>())
            n += engine.routines().LiveCountOf(c->Id());
    return n;
}

// The rocks' walks and slides: the player taps the next spin as soon as the bar takes it, and they go on
// while its reels turn (`reelsTurn`).
std::size_t RockScenes(const StageScene_v2::Play::Plot_Common& plot) {
    return PlotLiveCount(engine::Engine::Get(), &plot);
}

constexpr std::array kOwnQueuePlots = {
    OwnQueuePlot{100, false, true},
    OwnQueuePlot{300, true, false},
    OwnQueuePlot{.stage = 1100, .idling = &PetsIdle},
    OwnQueuePlot{.stage = 700, .scattersOnReelTime = true},
    OwnQueuePlot{.stage = 200, .laterSessions = true, .reelsOut = true},
    OwnQueuePlot{.stage = 1500, .fishTank = true},
    OwnQueuePlot{.stage = 1200, .scenesFirst = true, .restingScenes = &LadderCandidateBlinks, .tapsOffBeat = true},
    OwnQueuePlot{.stage = 600, .leftOut = &GuestTrainParts},
    OwnQueuePlot{.stage = 800, .restingScenes = &RockScenes, .stillRun = true, .reelsTurn = true},
    OwnQueuePlot{.stage = 1800, .restingScenes = &NoblesAbout, .leftOut = &NobleGladeParts, .playersSpins = true}};
// The rock caves' walks end as in play, their last step up to a frame's length past the target.

const OwnQueuePlot* OwnQueuePlotOf(int stage) {
    // Asked several times a frame: the row last found is looked at first.
    thread_local const OwnQueuePlot* last = nullptr;
    if (last && last->stage == stage) return last;
    for (const OwnQueuePlot& p : kOwnQueuePlots)
        if (p.stage == stage) return last = &p;
    return nullptr;
}

// A plot whose scenes idle says it still waits for one of them (its animators raise what it waits for,
// with no routine running): the player leaves it the time from one stop to the next, and past that its
// scenes go on beside the next spin.
bool PlotWaits(const HeadlessPlotPresenter& presenter, int stage) {
    const OwnQueuePlot* p = OwnQueuePlotOf(stage);
    const StageScene_v2::Play::Plot_Common* plot = presenter.Plot();
    if (!p || !p->idling || !plot || p->idling(*plot)) return false;
    return !presenter.Acted() || presenter.FramesSinceAction() < kPlayerSpinFrames;
}

// The routines that still run and that the player waits for: all of them, but the plot's own where its
// scenes idle.
std::size_t LiveRoutines(engine::Engine& engine, const HeadlessPlotPresenter& presenter, int stage) {
    const std::size_t live = engine.routines().LiveCount();
    const OwnQueuePlot* p = OwnQueuePlotOf(stage);
    if (!p || !p->idling || PlotWaits(presenter, stage)) return live;
    return live - PlotLiveCount(engine, presenter.Plot());
}

// A reel group the plot keeps for its cells' places hears nothing: the headless presenters play its
// steps, and its reels' own stop would end each spin a second time. `standStill`: its parts stand still
// too, as if the scene had none.
void QuietReels(engine::Engine& engine, bool standStill) {
    for (StageScene_v2::Play::ReelGroup_Std* reels : engine.FindObjectsOfType<StageScene_v2::Play::ReelGroup_Std>()) {
        if (!standStill || !reels->gameObject()) {
            Lib::EventBag::ReleaseListening(reels);
            continue;
        }
        for (engine::Component* c : reels->gameObject()->GetComponents<engine::Component>()) {
            Lib::EventBag::ReleaseListening(c);
            c->SetEnabled(false);
        }
    }
}

using Tank = StageScene_v2::Play::Plot1500;

// A dead fish the player taps: nothing of the tank still plays out (a growth show, the turtle, coins in
// flight) and no free-spin run holds its payout back.
bool FishToTap(const Tank& tank) {
    if (!tank.deadfish || tank.isFinish || tank.FreeSpinsHold() || tank.growing || tank.turtleOut) return false;
    const engine::ParticleSystem* fx = tank.collectEffect.get();
    if (fx && fx->gameObject() && fx->gameObject()->activeSelf()) return false;
    const engine::GameObject* fish = tank.fish.get();
    return fish && fish->activeInHierarchy();
}

// The plot's routines that run at rest (`restingScenes`).
std::size_t RestingScenes(int stage, const StageScene_v2::Play::Plot_Common* plot) {
    const OwnQueuePlot* p = OwnQueuePlotOf(stage);
    return p && p->restingScenes && plot ? p->restingScenes(*plot) : 0;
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

bool PlotStagePlays(int stage) { return OwnQueuePlotOf(stage) != nullptr; }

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
    // Asked at every frame: a plot whose scenes never idle rests with no more routines than run at rest,
    // which a walk under way settles at once.
    if (const std::size_t live = engine_->routines().LiveCount();
        live > 0 && !OwnQueuePlotOf(options_.stage)->idling &&
        live > RestingScenes(options_.stage, plotPresenter_->Plot()))
        return false;
    if (PlotWaits(*plotPresenter_, options_.stage)) return false;
    if (AtRest()) return true;
    // A won game whose bonus the next cycle's end starts keeps its mark on the stage while the player
    // spins on (nothing runs that could start it before); otherwise the stage rests as any stage does,
    // where the plot's idles may run on.
    const StageSceneData* sd = presenter_->Hub();
    const Lib::GlobalData* gd = presenter_->Store();
    const std::size_t resting = RestingScenes(options_.stage, plotPresenter_->Plot());
    if (!sd || !gd) return false;
    // Scenes that run at rest leave a stage at rest as any stage rests beside them.
    if (!HasFlag(sd->stageState, SS::Es_BonusNext) && !OwnQueuePlotOf(options_.stage)->idling && resting == 0)
        return false;
    if (HasFlag(sd->stageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS) ||
        HasFlag(sd->nextState, SS::Es_Respin))
        return false;
    constexpr SS kBusy = SS::Es_Spin | SS::Es_BonusGame | SS::Es_BonusReady;
    return HasFlag(sd->stageState, SS::Es_Play) && (sd->stageState & kBusy) == SS{} && cycle_->actionQueue.empty() &&
           !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup) &&
           LiveRoutines(*engine_, *plotPresenter_, options_.stage) == resting;
}

void SimDriver::StepPlot() {
    // The plot's walks and scenes (a level start, an escape, a catch) move its pieces frame by frame, each
    // step as long as its frame: they play on the frames a player sees, so that each piece ends where it
    // ends in play.
    const StageSceneData* sd = presenter_->Hub();
    bool walking = false;
    if (const StageScene_v2::Play::Plot_Common* plot = plotPresenter_->Plot())
        for (const auto& row : plot->plotData) walking = walking || static_cast<bool>(row.moveCor);
    // A plot whose scenes idle plays its action on such a frame too, and the scenes it waits for after
    // it: its pieces' clips and its gauge end in their order of play. The tank's stop is a dead fish that
    // waits for its tap, through a whole free-spin run if need be: no piece of it moves on the math's
    // behalf; nor does a plot's that holds its stop through a run.
    const OwnQueuePlot& own = *OwnQueuePlotOf(options_.stage);
    const bool idling = own.idling != nullptr;
    const bool waits = idling && (!plotPresenter_->Acted() || PlotWaits(*plotPresenter_, options_.stage));
    const bool stillRun = sd && own.stillRun &&
                          (HasFlag(sd->stageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS));
    const bool stopScene = sd && HasFlag(sd->enumStageState, SS::Es_PlotStop) && !own.fishTank && !stillRun;
    if (sd && (walking || stopScene || waits || own.playersSpins)) {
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
    if (OwnQueuePlotOf(options_.stage)->scattersOnReelTime) presenter_->PlayScattersOnReelTime();
    QuietReels(*engine_, OwnQueuePlotOf(options_.stage)->reelsOut);
    tapRnd_ = engine::SysRandom(options_.seed ^ 0x7a9b1c2d);
    plotPresenter_->seed = options_.seed;
    // What the stage's start waits for (the store's prices, the first period) is not the math's and goes;
    // the level start the plot plays as the stage comes up runs to its end.
    engine_->routines().StopAllBut(PlotKept());
    if (OwnQueuePlotOf(options_.stage)->stillRun) presenter_->PlayRunScattersOnReelTime();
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
    if (RestingScenes(options_.stage, plotPresenter_->Plot()) > 0) engine_->routines().StopAllBut(PlotKept());
    else engine_->routines().StopAll();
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
    const OwnQueuePlot& own = *OwnQueuePlotOf(options_.stage);
    // The reels turn as long as a played spin's while the last stop's walks go on (`reelsTurn`).
    for (int k = 0; own.reelsTurn && k < kPlayerSpinFrames && PlotLiveCount(*engine_, plotPresenter_->Plot()) > 0 &&
                    presenter_->Fault().empty();
         ++k)
        StepPlot();
    presenter_->StopReels();
    const std::int64_t cyclePay = sd->jsonRule_Engine.rule.bonusFS.totalMoney && inRun ? 0 : cycle_->spinMoney;
    spin.level = sd->winLevel;
    const engine::Ref<Tank> tank = own.fishTank ? engine_->FindObjectOfType<Tank>() : nullptr;
    int frames = 0;
    // Whether a game was on as the last frame ended: nothing the loops ask between two frames changes it.
    std::optional<bool> wasInGame;
    const auto step = [&] {
        const bool gameUp = wasInGame ? *wasInGame : plotPresenter_->InGame();
        const bool paying = tank && tank->isFinish;
        const std::int64_t before = gd->usr.uInfo.coin;
        if (const engine::GameObject* fish = tank && FishToTap(*tank) ? tank->fish.get() : nullptr)
            engine_->input().TapObject(fish->Path());
        StepPlot();
        ++frames;
        // A game's count-ups are its pay; a game's result closes in the frame the game goes down.
        wasInGame = plotPresenter_->InGame();
        if (gameUp || *wasInGame) spin.bonusWin += gd->usr.uInfo.coin - before;
        // The tank's payout credits in its count-up, while the tapped fish is finishing.
        if (paying || (tank && tank->isFinish)) {
            spin.tankPayout = true;
            spin.tankPaid += gd->usr.uInfo.coin - before;
        }
    };
    const auto idle = [&] {
        // Nothing runs but what runs at rest, nothing is queued (but a bonus held behind a run's start)
        // and no game waits for a pick: nothing moves before the player taps the spin. The tank's scenes go on beside
        // the spin, but for a fish to tap and its payout.
        constexpr SS kBusy = SS::Es_Spin | SS::Es_BonusGame | SS::Es_BonusReady;
        const std::size_t beside = tank ? PlotLiveCount(*engine_, plotPresenter_->Plot())
                                        : RestingScenes(options_.stage, plotPresenter_->Plot());
        return (cycle_->actionQueue.empty() || BonusHeldBehindRun(*sd, *cycle_)) &&
               LiveRoutines(*engine_, *plotPresenter_, options_.stage) == beside && (sd->stageState & kBusy) == SS{} &&
               !plotPresenter_->GameUp() && !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup) &&
               !PlotWaits(*plotPresenter_, options_.stage) && !(tank && (tank->isFinish || FishToTap(*tank)));
    };
    // The stage rests but for the tank's scenes.
    const auto restsBeside = [&] {
        return tank && idle() && HasFlag(sd->stageState, SS::Es_Play) && !HasFlag(sd->stageState, SS::Es_FS) &&
               !HasFlag(sd->stageState, SS::Es_BonusNext) && !HasFlag(sd->nextState, SS::Es_FS) &&
               !HasFlag(sd->nextState, SS::Es_Respin);
    };
    // The bar takes the player's tap.
    const auto ready = [&] {
        constexpr SS kNot = SS::Es_Spin | SS::Es_BonusGame | SS::Es_Bigwin | SS::Es_Pause;
        return HasFlag(sd->stageState, SS::Es_Play) && (sd->stageState & kNot) == SS{} && cycle_->actionQueue.empty() &&
               !plotPresenter_->GameUp() && !Lib::HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
    };
    while (!presenter_->SpinAsked() && !PlotAtRest() && !idle() && presenter_->Fault().empty() &&
           frames < kMaxPlotFramesPerSpin)
        step();
    wasInGame.reset();
    // A run whose cycle ended with nothing to start its next spin (a plot's bonus held for the run handed
    // the bar back): the player taps the run's next free spin.
    if (!presenter_->SpinAsked() && !PlotAtRest() && idle() &&
        (HasFlag(sd->stageState, SS::Es_FS) || HasFlag(sd->nextState, SS::Es_FS)))
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Spin);
    const bool scenesFirst = own.scenesFirst;
    while (scenesFirst && presenter_->SpinAsked() &&
           PlotLiveCount(*engine_, plotPresenter_->Plot()) > RestingScenes(options_.stage, plotPresenter_->Plot()) &&
           presenter_->Fault().empty() && frames < kMaxPlotFramesPerSpin)
        step();
    // The player taps a frame after the bar took the tap, while the plot's scenes go on; where one of them
    // ended in a game that took the stage first, the player waits for the bar again.
    bool tapped = false;
    while (own.reelsTurn && !tapped && !presenter_->SpinAsked() && presenter_->Fault().empty() &&
           frames < kMaxPlotFramesPerSpin && PlotLiveCount(*engine_, plotPresenter_->Plot()) > 0) {
        step();
        tapped = ready();
        while (!tapped && !presenter_->SpinAsked() && !PlotAtRest() && !idle() && presenter_->Fault().empty() &&
               frames < kMaxPlotFramesPerSpin)
            step();
    }
    // The rest of a player's spin: the plot's scenes go on while the player looks at the stopped reels.
    while (own.playersSpins && !presenter_->SpinAsked() && frames < kPlayerSpinFrames - 1 &&
           presenter_->Fault().empty())
        step();
    // A spin the stage starts by itself (a run's next free spin) turns its reels for a spin's time as
    // well: a pet between two wants shows its next one before they stop, as it does for a tapped spin.
    while (own.idling && presenter_->SpinAsked() && PlotWaits(*plotPresenter_, options_.stage) &&
           presenter_->Fault().empty() && frames < kMaxPlotFramesPerSpin)
        step();
    if (!presenter_->Fault().empty()) return engine::Error{presenter_->Fault()};
    if (frames >= kMaxPlotFramesPerSpin || (!presenter_->SpinAsked() && !PlotAtRest() && !restsBeside() && !tapped)) {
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
    if (spin.bonus && own.laterSessions) ComeBackAfterFirstCycle();
    spin.win = gd->usr.uInfo.coin - coinsStart;
    // Beside the cycle's pay, the games' and the tank's: what the plot's scenes credited (a consolation, a
    // reward).
    spin.plotPay = std::max<std::int64_t>(0, spin.win - cyclePay - spin.bonusWin - spin.tankPaid);
    // What still waits for frames is presentation and goes, but the plot's walks and scenes: a spin the
    // stage starts by itself starts at once, and they go on while its reels turn, as in play; a plot's
    // idles and what its scenes left go on beside every next spin. Then the
    // virtual clock ticks one frame, so the draws the generator seeds from the clock's millisecond differ
    // from spin to spin, as they do in play. The tank's scenes go on beside any next spin.
    const bool scenesGoOn = RestingScenes(options_.stage, plotPresenter_->Plot()) > 0 ||
                            (presenter_->SpinAsked() ? !scenesFirst
                                                     : OwnQueuePlotOf(options_.stage)->idling != nullptr);
    if (scenesGoOn || tank) engine_->routines().StopAllBut(PlotKept());
    else engine_->routines().StopAll();
    if (tapped) {
        // The tap's frame went by.
    } else if (own.tapsOffBeat && !presenter_->SpinAsked()) {
        // The wait is one frame as long as the player waits, up to a second; what moves on frames
        // meanwhile (what runs at rest) keeps its smoothed pace.
        engine::TimeState& t = engine_->time();
        const float beat = t.fixedStep, smooth = t.smoothDeltaTime;
        t.fixedStep = beat + static_cast<float>(tapRnd_.NextDouble());
        engine_->Step();
        t.fixedStep = beat;
        t.smoothDeltaTime = smooth;
    } else {
        engine_->Step();
    }
    return spin;
}

} // namespace Tarvo::Sim
