#pragma once
// The math of one stage, headless and without presentation: the global store, the in-app server with the
// local game data copy, a new player, and the stage's own parts from its bundle (the data hub, the
// start-up, the spin cycle with its pay rule, the scatter, the respin and the spin bar), but no reels,
// count-up, highlights or popups. A spin plays the stage's own action queue on the engine's frames; where
// a presentation part would step in (the reels stopping, the count-up crediting and settling, the scatter
// and result screens), a headless presenter makes that part's own bookkeeping call at once
// (SimHeadlessV2.h). A plot stage keeps its plot, its movers, scenes and games, which run their own
// routines, their picks tapped by a headless player (SimHeadlessPlot.h).
//
// One driver per thread, made and destroyed there: it makes its own engine, which becomes that thread's
// current engine, and takes the thread's error reports and ring lines to a channel of its own.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SimStageDriver.h"
#include "core/store/EnumStageSceneState.h"
#include "engine/base/Random.h"
#include "engine/base/Result.h"
#include "engine/object/Object.h"
#include "stage_v2/bonus/multi/MultiBonusMath.h"

namespace engine {
class Engine;
}

namespace Tarvo::Lib {
class ThreadErrorChannelScope;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
namespace Play {
class Engine_Std;
class Scatter;
} // namespace Play
class SpinBar;
} // namespace Tarvo::StageScene_v2

namespace Tarvo::Sim {

struct SimSpin {
    enum class Kind { Normal, Free, Respin };
    Kind kind = Kind::Normal;
    std::int64_t stake = 0; // paid as the spin started: nothing for free spins and respins
    std::int64_t win = 0;
    Lib::EnumWinLevel level = Lib::EnumWinLevel::Normal;
    int fsStarted = 0;         // free spins this spin's scatters started
    int fsAdded = 0;           // free spins a retrigger of this spin added
    bool respinNext = false;   // this spin's result gives a respin
    bool bonus = false;        // this spin started the pick bonus, played headless after it
    std::int64_t bonusWin = 0; // what the pick bonus paid (part of `win`)
    // A multi bonus: its wheel spins per prize kind (coin, ticket, jackpot, pick game, free spins).
    std::array<int, 5> prizes{};
    std::int64_t consolation = 0;          // the retrigger game's coin at its end (part of `bonusWin`)
    std::vector<std::int64_t> jackpotPays; // what each jackpot game of the bonus paid (part of `bonusWin`)
    int jackpotTops = 0;                   // jackpot games that found their top prize
    // A plot stage: this spin's collected symbols completed a row into its bonus (its game is `bonus`),
    // or into an escape, and whether that game was its big bonus.
    bool plotCatch = false;
    bool plotEscape = false;
    bool bigBonus = false;
    // Catches and games beyond the first that the spin's cycle played one after the other (the big bonus
    // the game before it filled the gauge for): `plotCatch` and `bonus` stand for the first.
    int chainedCatches = 0;
    int chainedGames = 0;
    // The fish tank: a dead fish paid out after this spin, and what it paid (part of `win`).
    bool tankPayout = false;
    std::int64_t tankPaid = 0;
    // What the plot's scenes credited in this spin's time (a lost game's consolation, a guest's reward;
    // part of `win`).
    std::int64_t plotPay = 0;
    // Jackpots this spin's cycle played, and what they paid (part of `win`).
    int jackpots = 0;
    std::int64_t jackpotWin = 0;
};

// The math of a pick bonus the simulator plays: levels of hidden counts, each pick paying its count of
// the average total bet times the player's level, as the stage's count-coin levels do.
struct SimBonusLevel {
    std::vector<int> counts; // the hidden counts, one per object
    int picks = 1;           // the level's own picks, before the stage's extra ones
};

// The jackpot game of a multi bonus: a big-bonus ladder of boxes, played with the big bonus's own rules.
struct SimJackpot {
    std::vector<float> values; // the big-prize column, by slot: the top value marks the big prize
    int objects = 0;           // the boxes
    int base = 1;              // the base try count (the tuning's "bigCnt" replaces it)
    bool failLimit = false;    // the game has fail counts, which switch on its fail limit
    bool shown = true;         // the boxes show their amounts, so the ladder pays them as shown
};

// The math of a multi bonus the simulator plays: the wheel's segments as the scene lays them out and the
// count-pick levels of its pick games (the first for a segment of amount -1, the second for -2).
struct SimMultiBonus {
    std::vector<int> amounts;
    std::vector<int> slotTypes;
    std::vector<std::vector<SimBonusLevel>> games;
    // The retrigger game: its slots' grades (0 or less goes on to the wheel) and select percentages.
    std::vector<float> retriggerGrades;
    std::vector<float> retriggerSelects{0, 50};
    int freeSpinCount = 0;             // the free spins of the wheel's free-spin segment
    std::optional<SimJackpot> jackpot; // none when the scene gives the wheel no jackpot game
};

// The pools and banks the steering reads, as the stage and the player hold them.
struct SimBanks {
    std::int64_t tbm = 0;   // the stage's pool of the room class
    std::int64_t tbm2 = 0;  // the stage's second pool
    std::int64_t jptbm = 0; // the stage's jackpot pool
    std::int64_t hbm = 0;   // the player's bank
};

struct SimOptions {
    std::string dataDir; // game_data.json, stage_v2/<sno>/info.json, bundles/stage_<sno>.zip
    std::int32_t seed = 1;
    int stage = 1300; // the plain sample
    int roomClass = 0;
    int betLevel = -1; // -1: the bet the stage starts with
};

// Once per process, before the first driver on any thread: the component types, the fixed day the
// virtual clock starts from, and where the game writes (`homeDir`).
void PrepareSim(const std::string& homeDir);

// What of a stage's math the simulator does not play, in words ("bonus games"); empty when it plays all.
// `bonusPlayable`: the stage's bonus game is one the simulator plays (count-pick levels).
// `plotPlayable`: the stage's plot is in the simulator's scene (its collect symbols feed the plot).
[[nodiscard]] std::string UnsupportedMath(const StageScene_v2::StageSceneData& sd, bool bonusPlayable = false,
                                          bool plotPlayable = false);
// The count-pick levels of the stage scene's bonus game, or an error naming what the simulator cannot
// play; a scene without a bonus game gives none.
[[nodiscard]] engine::Result<std::vector<SimBonusLevel>> BonusMath(const nlohmann::json& scene);

// The multi bonus of the stage scene, or an error naming what the simulator cannot play; none when the
// scene's bonus is no multi bonus.
[[nodiscard]] engine::Result<std::optional<SimMultiBonus>> MultiBonusMath(const nlohmann::json& scene);

class HeadlessPresenterV2;
class HeadlessPlotPresenter;

// The plot stages whose plot the simulator plays with the headless presenters; it refuses any other
// stage with a plot, by name.
[[nodiscard]] bool PlotStagePlays(int stage);

class SimDriver final : public SimStageDriver {
public:
    explicit SimDriver(SimOptions options);
    ~SimDriver() override;
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;

    engine::Result<void> Enter() override;
    engine::Result<SimSpin> Spin() override;
    [[nodiscard]] bool NextStartsItself() const override;
    [[nodiscard]] std::int64_t Coins() const override;
    void SetCoins(std::int64_t coins) override;
    [[nodiscard]] std::int64_t CoinsBought() const override { return bought_; }
    [[nodiscard]] SimBanks Banks() const override;
    [[nodiscard]] std::int64_t Errors() const override;
    [[nodiscard]] std::vector<std::string> FirstErrors() const override;
    [[nodiscard]] const std::vector<int>& Acts() const override { return acts_; }
    [[nodiscard]] StageScene_v2::StageSceneData* Hub() const;

    // Frames stepped on the engine's own queue since the driver entered.
    [[nodiscard]] std::int64_t Frames() const { return frames_; }

private:
    // A spin on the engine's own queue: the reels stop at once and the stage's parts play the cycle out on
    // frames whose waits all end, until the next spin waits at the reels or the stage stands idle.
    engine::Result<SimSpin> SpinOnQueue();
    // The same on a plot stage: the plot's movers, scenes and games play their routines on those frames
    // too, its games tapped by the headless plot presenter (SimDriverPlot.cpp).
    engine::Result<SimSpin> SpinPlotOnQueue();
    // A plot stage entering on its own queue: the plot's level start played out on such frames.
    engine::Result<void> EnterPlotOnQueue();
    // One frame of a plot stage on its own queue: at once, but while the plot's scenes play.
    void StepPlot();
    // A plot stage stands idle for the player's tap.
    [[nodiscard]] bool PlotAtRest() const;
    // The routines a plot stage keeps between spins: its plot's and the events raised for a frame later.
    [[nodiscard]] std::vector<engine::ObjectId> PlotKept() const;
    // The player's tap on the spin button (a paid spin, a respin's), or the bar's own start of a free
    // spin: the stake taken, coins bought where the player is short of it.
    engine::Result<void> StartSpin(SimSpin& spin);
    [[nodiscard]] bool AtRest() const;
    // A spin played on the own queue, as the stage stands after it: the free spins it started or added and
    // the respin it gave.
    void KeepRunCounts(SimSpin& spin, bool inRun, int runLength);
    // One frame in which every wait of the stage's parts ends, while the calendar stands still: the draws
    // that the clock's millisecond seeds come as they come in a spin of one frame.
    void StepAtOnce();
    // The pick bonus after the spin: picked as a player would (no choice changes the odds), paid and
    // settled with the in-app server as the game settles it.
    void PlayBonus(SimSpin& spin);
    // The multi bonus after the spin: its plan drawn and its wheel turned by the controller's own rules,
    // each prize paid, and settled with the in-app server as the stage settles it.
    void PlayMultiBonus(SimSpin& spin);
    // The wheel's free spins, played by the engine as the bonus steps aside; what they won (credited as
    // it was won).
    [[nodiscard]] std::int64_t PlayWheelFreeSpins();
    // The wheel's run goes on: its spins are the bonus's, which takes over again once the run has ended.
    [[nodiscard]] bool WheelRunGoesOn() const;
    // The wheel's run on the engine's own queue, spin by spin as its cycle asks for them; a fault is the
    // presenter's, and the bonus's spin ends with it.
    void PlayWheelRunOnQueue();
    // The wheel's jackpot game: its bonus money asked for, its try rule, steering and ladder played as the
    // big bonus plays them (SimMulti.cpp); what it paid.
    [[nodiscard]] std::int64_t PlayJackpot(SimSpin& spin);
    // What one count-pick game pays, its picks drawn as a player would pick.
    [[nodiscard]] std::int64_t PlayCountLevels(const std::vector<SimBonusLevel>& levels);

    SimOptions options_;
    // The thread's own error channel, made with the driver and gone after its engine.
    std::shared_ptr<SimErrorChannel> channel_;
    std::unique_ptr<Lib::ThreadErrorChannelScope> channelScope_;
    std::unique_ptr<engine::Engine> engine_;
    StageScene_v2::Play::Engine_Std* cycle_ = nullptr;
    StageScene_v2::Play::Scatter* scatter_ = nullptr;
    StageScene_v2::SpinBar* bar_ = nullptr;
    std::vector<int> acts_;
    std::int64_t bought_ = 0;
    std::vector<SimBonusLevel> bonusMath_;
    engine::SysRandom bonusRnd_{1};
    std::optional<SimMultiBonus> multi_;
    StageScene_v2::Bonus::MultiBonusTuning multiTuning_;
    std::vector<std::int32_t> wheelBag_; // the wheel-kind bag, kept for the run
    std::deque<std::int32_t> rtResults_; // the retrigger outcome bag
    // The first cycle's plan of multi bonuses: its step lists.
    std::vector<std::int32_t> stepRtCnt_, stepForceFs_;
    std::vector<std::vector<std::int32_t>> stepWResult_;
    engine::Random wheelRnd_;
    engine::SysRandom jackpotRnd_{1}; // the jackpot's board and steering draws
    int jackpotMaxFail_ = -1;         // the jackpot game's fail limit, kept in the preferences
    HeadlessPresenterV2* presenter_ = nullptr;
    int wheelJoined_ = 0; // free spins a bonus's wheel added to the run in the spin under way (own queue)
    HeadlessPlotPresenter* plotPresenter_ = nullptr; // a plot stage's, on its own queue
    engine::SysRandom tapRnd_{1};                    // its player's waits before a tap
    std::int64_t frames_ = 0;
};

} // namespace Tarvo::Sim
