#pragma once
// One headless stage session, as the game runs it once the player picked a stage: the global store,
// the in-app server with the local game data copy, a new player, and the stage's scene from its asset
// bundle. A spin is a tap on the spin button; the frames run at the engine's fixed step until the spin
// cycle ends (the reels stopped, the wins counted and the spin bar ready again).

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Result.h"
#include "engine/object/Engine.h"
#include "engine/object/Ref.h"

namespace engine {
class AssetBundle;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene {
class StageSceneData;
}
namespace Tarvo::StageKernel::PickBonus {
class BonusGame;
class GameLevel;
} // namespace Tarvo::StageKernel::PickBonus

namespace Tarvo::StageScene_v2 {

class StageSceneData;
class StageView;
class ArcheryTaps;
namespace Bonus {
class BonusGame;
}
class TankPlayer;

// What ended a free-spin run: the settlement and the result popup's texts.
struct FreeSpinResult {
    int spins = 0;          // spins awarded in the run
    std::int64_t total = 0; // the run's total, settled with act 11100
    std::string amountText, moneyText, formulaText;
};

// A pick bonus the session played after a spin: what each tap revealed, each level's result and the
// total the game paid (settled with act 15300).
struct BonusPlay {
    struct Level {
        std::vector<std::string> reveals; // the picked objects' rewards, in tap order
        std::int64_t result = 0;          // what the level added to the game's total
    };
    std::vector<Level> levels;
    std::vector<std::string> steps; // a multi bonus: its prize states in order (wheel, games, result)
    std::int64_t total = 0;
    bool paidAtEnd = false; // a multi bonus whose total is paid as its result closes (engine version 1)
};

// Coins a spin's coins took besides its stake, its win and the plot's count-up: each where it was paid.
struct CoinsPaid {
    std::string what; // "level up to 3: reward", "plot reward (act 11500)"
    std::int64_t coins = 0;
};

struct SpinReport {
    enum class Kind { Normal, Free, Respin };
    Kind kind = Kind::Normal;
    std::vector<std::vector<int>> window; // per reel, the visible rows from the top
    int scatterId = -1;                   // the stage's scatter symbol in the window (-1: none)
    std::int64_t stake = 0;               // paid as the spin started: nothing for free spins and respins
    std::int64_t win = 0;
    std::int64_t coins = 0; // after the spin
    std::vector<int> acts;  // acts sent on the bus during the spin
    std::string savedState; // the room class's saved stage state after the spin
    int frames = 0;
    // Free spins: the bar's count as the spin started (spins left, spins of the run).
    int fsLeft = 0, fsMax = 0;
    int fsWon = 0;   // free spins this spin's scatters started
    int fsAdded = 0; // free spins a retrigger of this spin added
    std::optional<FreeSpinResult> fsEnd;
    bool respinNext = false;        // this spin's result gives a respin
    std::optional<BonusPlay> bonus; // the pick bonus this spin started, played to its end
    bool tapped = false;            // started by a tap (else by the stage itself or by auto play)
    // Why the game's last save failed, as the spin ended; empty while saving works. What could not be
    // saved stays pending and goes with the next save that works.
    std::string saveFailure;
    std::string plot; // a plot stage: the plot's state as the spin ended (PlotLine)
    // What a plot paid on the device's own count-up since the spin before closed (the fish tank's dead
    // fish): in this spin's coins besides its win.
    std::int64_t plotPaid = 0;
    std::vector<CoinsPaid> paid; // in the order paid
    // A free spin of a run paid as one total: its win goes into the run's total, paid as the run closes.
    bool winHeld = false;
};

struct StageSessionOptions {
    std::string dataDir; // game_data.json, stage_v2/<sno>/info.json, bundles/stage_<sno>.zip
    std::string homeDir; // the preferences file and the persistent data folder
    std::int32_t seed = 1;
    // Every random source of the run derives from `seed`, the generators' shuffles and forced draws too
    // (else those take the clock's millisecond), so the seed replays the game for a new player.
    bool replaySeed = false;
    // The request codes follow the wall clock, as the game web servers check them, not the session's
    // virtual clock (which runs ahead of theirs); put back as the session goes.
    bool wallCodeClock = false;
    int stage = 100;
    int roomClass = 0;
    // A returning player: the player and stage records kept in the home dir's preferences come back,
    // with the stage state saved there (a free-spin run in progress resumes).
    bool returning = false;
    // Where the wall clock starts (unix milliseconds; unset: the real date and time); the frames move it.
    std::optional<std::int64_t> clockUtcMs;
    // The whole way a player takes: the lobby (after what the title hands over), a tap on the stage's icon,
    // the room class, the loading scene and the stage; else the stage straight away.
    bool viaLobby = false;
    // The home folder's kept player is dropped first.
    bool newPlayer = false;
    // In the lobby, before the stage is chosen: the daily popups are taken, the timed coins collected
    // and the daily wheel spun, each reward told as the in-app server settled it.
    bool daily = false;
    // The stage-only way: the room class's saved stage state the stage opens with (a returning player's
    // own, uid 1), in place of the one kept.
    std::optional<std::string> savedState;
    // Told what each scene shows as it comes up (the lobby's coins, the popups that open).
    std::function<void(const std::string&)> onShow;
};

// The pick bonus a session is playing: its level, that level's total at its start, the objects tapped.
struct BonusSeen {
    const void* game = nullptr; // the game being played
    int multiState = -1;        // a multi bonus: its last prize state
    int level = -1;
    StageKernel::PickBonus::GameLevel* levelObject = nullptr; // the level `level` keys
    std::int64_t levelStart = 0;
    std::vector<int> tapped;
    bool closing = false;
};

class StageSession {
public:
    // The sprite sheets of a stage bundle into the atlas before its scene names them (a plot's movers are
    // as wide as their pictures): what a played session and the simulator load alike.
    [[nodiscard]] static engine::Result<void> LoadBundleSprites(const engine::AssetBundle& bundle,
                                                                const std::string& name);
    // The in-app server with the game data of `data`, the picked stage in its room class and its stage
    // info document, on a store that is up: what a played session and the simulator set up alike. A
    // saved state given is the room class's from then on.
    [[nodiscard]] static engine::Result<void> OpenServerAndStage(Lib::GlobalData& gd, const std::filesystem::path& data,
                                                                 int stage, int roomClass,
                                                                 const std::optional<std::string>& savedState = {});

    explicit StageSession(StageSessionOptions options);
    ~StageSession();
    StageSession(const StageSession&) = delete;
    StageSession& operator=(const StageSession&) = delete;

    // Sets up the store, the server and the player, then loads the stage; the error names what failed.
    engine::Result<void> Enter();
    // One spin: a tap on the spin button, or the spin that the stage starts by itself (free spins,
    // respins). It ends when the next spin starts or the cycle has come to rest.
    engine::Result<SpinReport> Spin(int maxFrames = 60 * 60);
    // A report the caller is done with: its window's rows are kept for the next spin's window, so a
    // long run does not build a new window every spin.
    void GiveBack(SpinReport&& r) { spareWindow_ = std::move(r.window); }
    // Auto play: a tap on the auto button, then `spins` spins (free spins and respins count). Auto play
    // is stopped as the last of them starts, so no spin is played beyond the count.
    engine::Result<std::vector<SpinReport>> Auto(int spins, int maxFramesPerSpin = 60 * 60);
    // The same, handing each report (numbered from 1) to `each` as its spin ends and keeping none.
    using ReportSink = std::function<void(int, const SpinReport&)>;
    engine::Result<void> Auto(int spins, const ReportSink& each, int maxFramesPerSpin = 60 * 60);
    // What keeps the stage from being left at once, as the home button sees it ("free spins", "a
    // respin", "a bonus game", "a spin"); empty when it may be left.
    [[nodiscard]] std::string UnderWay() const;

    // Leaves the stage as a player does, by the top bar's home button, and follows the loading scene to
    // the lobby. A run under way (free spins, a respin, a bonus game) is played to its end first, each of
    // its spins handed to `each` (numbered from 1); the stage exit question it raises is told and declined.
    engine::Result<void> BackToLobby(const ReportSink& each = {}, int maxFrames = 60 * 60);
    // The lobby is up (its controller runs and the loading scene has gone).
    [[nodiscard]] bool InLobby() const;
    // The player leaves the game: the game goes to the background, which saves the player and the stage
    // on the device, and the player's last upload is waited for, so the process does not end before the
    // game web server holds what the player holds. The error tells that it did not land in time (the
    // next start sends the device's newer record up).
    engine::Result<void> Leave(double wallSeconds = 30);

    [[nodiscard]] std::int64_t Coins() const;
    // The coins as the stage came up, before a bonus it came back in was played (that bonus is told with
    // the first spin).
    [[nodiscard]] std::int64_t EnteredCoins() const { return enteredCoins_; }
    // The engine-version-2 hub of the stage in play; none on a stage of engine version 1.
    [[nodiscard]] StageSceneData* Hub() const;
    // The hub of an engine-version-1 stage in play; none on a stage of engine version 2.
    [[nodiscard]] StageScene::StageSceneData* HubV1() const;
    [[nodiscard]] engine::Engine& Engine() { return *engine_; }
    // Acts sent on the bus since the session entered, and how often each went.
    [[nodiscard]] const std::vector<int>& Acts() const { return acts_; }
    [[nodiscard]] const std::map<int, std::int64_t>& ActCounts() const { return actCounts_; }
    [[nodiscard]] std::string SavedState() const;
    // The player at the fish tank (it taps nothing on other stages).
    [[nodiscard]] const TankPlayer& Tank() const { return *tank_; }

private:
    engine::Result<void> Prepare();
    void HearTheBus();
    // Notes coins paid outside the spin's own win: into the open spin, else into the next one.
    void NotePaid(std::string what, std::int64_t coins);
    // An engine-version-1 multi bonus's step act (16005 kind 1 or 2): its prize is kept until the bonus's
    // end, which pays them all at once, and is noted then, with what the server settled.
    void NoteWheelStep(int ty, std::int64_t coins, std::int64_t settled);
    engine::Result<void> EnterThroughLobby();
    // The lobby's daily rewards, by taps on the lobby's objects, until the lobby is given back.
    engine::Result<void> PlayDaily();
    // Closes the booster offer a stage may raise as it comes up from the lobby.
    engine::Result<void> DeclineBoostOffer();
    // Steps until the condition holds, within frames and wall-clock seconds (web requests take real time).
    bool StepUntil(const std::function<bool()>& done, int maxFrames, double wallSeconds = 20);
    void Show(const std::string& what) const;
    // The top bar's stage exit question is up.
    [[nodiscard]] bool ExitAsked() const;
    // Plays the spins of a run under way to its end; `played` counts them across calls.
    engine::Result<void> FinishRun(const ReportSink& each, int& played, int maxFrames);
    // More spins than any run of the sample stages brings: a stage still busy after them is stuck.
    static constexpr int kMostSpinsToFinish = 5000;

    // A spin from its start until it was handed out.
    struct Pending {
        SpinReport report;
        bool closed = false;
        int endsAtStart = 0;           // cycleEnds_ as it started
        std::int64_t carriedBonus = 0; // a pick game played before it started, paid into its win
    };

    void OnSpinStart();
    void Close(Pending& p, std::int64_t coins);
    [[nodiscard]] SpinReport* Open();
    // Follows the oldest spin not handed out until it ends, and hands it out; with `stopAuto` auto play is
    // stopped meanwhile, so it starts no further spin.
    engine::Result<SpinReport> Follow(int maxFrames, bool stopAuto = false);
    void StopAutoPlay();
    // A run whose total no act settles ends as its result shows: told with the open free spin.
    void NoteRunResult();
    // While a pick bonus is up: taps the next unpicked object when the level takes a tap, notes what
    // the taps revealed, and closes the result once shown, as a player would.
    void PlayBonus(SpinReport& r);
    // A pick game that a plot started between spins (its catch came after the cycle had rested): played
    // as any other, and reported with the next spin.
    void PlayIdleBonus();
    // While a scatter's free-spin choice waits: taps one of its options (each alike likely), found as
    // "Choice/Option<i>" under the engine's free-spin look; true when it tapped.
    bool TapFreeSpinChoice();
    // Taps through one pick game under `path`; true once `last` and its result was closed.
    bool PlayPicks(SpinReport& r, StageKernel::PickBonus::BonusGame& game, const std::string& path, bool last);
    // What the session reads of the stage in play, whichever engine plays it; none while no hub is up.
    [[nodiscard]] StageView* View() const;
    [[nodiscard]] bool ReadyToSpin() const;
    [[nodiscard]] bool CycleDone() const;
    [[nodiscard]] std::string CycleState() const;
    // The spin button as a player sees it: shown or hidden, and whether it takes a tap.
    [[nodiscard]] std::string ButtonState() const;

    StageSessionOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<int> acts_;
    std::map<int, std::int64_t> actCounts_;
    int cycleEnds_ = 0;
    std::int64_t enteredCoins_ = 0;
    int spinsStarted_ = 0;
    // The spins not handed out yet, oldest first; the last one is open until the next starts or the cycle
    // rests. A spin is dropped once Spin or Auto handed it out, so a session of any length stays small.
    std::deque<Pending> pending_;
    std::vector<std::vector<int>> spareWindow_; // from GiveBack
    bool tapping_ = false;
    mutable engine::Ref<StageSceneData> hub_;
    // The stage is played by engine version 1 (its stage data lives under stage_v1).
    bool v1_ = false;
    mutable engine::Ref<StageScene::StageSceneData> hubV1_;
    mutable std::unique_ptr<StageView> view_;
    std::optional<BonusSeen> bonusSeen_;
    // The open spin's own win as its pick game asked for its money: the game's settlement writes its
    // total over it, and the spin paid both.
    std::optional<std::int64_t> winBeforeBonus_;
    std::optional<SpinReport> idle_;
    // The in-app server's copy of the player's coins after the last act: what the next act settles is the
    // change from it.
    std::int64_t serverCoins_ = 0;
    // A plot reward the server settled that the device credits once its coin animation ends.
    std::optional<std::int64_t> rewardToCredit_;
    // The open spin's plot ran a pick game of its own and its money was noted as paid: the spin's win is
    // its own, the one it had as the game asked for its money.
    bool plotGamePaid_ = false;
    // The coins the open spin's pick bonus settled by its coin acts so far.
    std::int64_t bonusSettled_ = 0;
    // An engine-version-1 multi bonus's prizes, in the order won, until its end pays them.
    std::vector<CoinsPaid> wheelPrizes_;
    // That bonus was under way as the stage came up: prizes before it are in the end's pay too.
    bool wheelCarried_ = false;
    std::unique_ptr<ArcheryTaps> archery_;       // the taps of stage 1800's archery game, once it came up
    std::unique_ptr<TankPlayer> tank_;           // taps the fish tank as a player would
    std::optional<engine::SysRandom> choiceRnd_; // the player's free-spin choices, from the session's seed
};

} // namespace Tarvo::StageScene_v2
