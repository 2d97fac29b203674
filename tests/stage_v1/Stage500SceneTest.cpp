// The shipped stage 500 as a player meets it: spins by taps until the bonus symbols start the multi
// bonus, whose wheel, pick games, retrigger game and total result the player also plays by taps.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/settings/AutoPopupSetting.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_kernel/StageState.h"
#include "stage_v1/StageSceneFixture.h"
#include "stage_v1/WindowRescore.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/SelectObject.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"
#include "stage_v1/data/StageStateLevel.h"

namespace Tarvo::StageScene {
namespace {

using Bonus::MultiBonusController;
using BS = MultiBonusController::BonusState;
using EnumEvent = Lib::EnumEvent;
using testing::EventBag;
using testing::kRestingTaps;
using testing::kSpinFrames;

constexpr int kMaxTaps = 400;
// How far apart the kills of a bonus's moments are: a sanitizer build kills at fewer of them, in its time.
constexpr std::size_t kKillEvery = testing::kSanitizedBuild ? 24 : 3;
constexpr int kRespinSymbol = 7;
// The games' levels under the bonus, and the popups whose button the player presses.
const std::vector<std::string> kLevels = {"MultiBonus/Princess/Level0", "MultiBonus/Armory/Level0",
                                          "MultiBonus/Armory/Level1", "MultiBonus/Jackpot/Big",
                                          "MultiBonus/Retrigger/Level0"};
const std::vector<std::string> kCloses = {"MultiBonus/Princess/Result/Close", "MultiBonus/Armory/Result/Close",
                                          "MultiBonus/Jackpot/Result/Close", "MultiBonus/TotalResult/Close"};

class Stage500Scene : public testing::StageSceneFixture {
protected:
    Stage500Scene() : StageSceneFixture(500) {}

    MultiBonusController* Controller() { return e.FindObjectOfType<MultiBonusController>(true); }
    bool Shown(const std::string& path) {
        engine::GameObject* o = e.Find(path);
        return o && o->activeInHierarchy();
    }

    // The player at a player's pace (a tap a third of a second at the most): the wheel when it may turn,
    // a closed popup's button, else the first unpicked object of the level on screen.
    void PlayerStep() override {
        if (Shown("Respin/Banner")) respinAnnounced = true;
        if (const StageSceneData* hub = Hub())
            for (const auto& reel : hub->arrReelFixed)
                if (std::find(reel.begin(), reel.end(), kRespinSymbol) != reel.end()) respinHeld = true;
        if (!playBonus) return;
        MultiBonusController* c = Controller();
        if (!c || !c->gameObject()->activeInHierarchy()) return;
        if (c->bonusState != BS::None) {
            if (!inBonus) spinWinAtBonus = gd().lastWin; // the bonus spin's own line win
            inBonus = true;
            lastTotal = c->totalBonusMoney;
            seenStates.push_back(c->bonusState);
        }
        if (++tick_ % 20 != 0) return;
        if (Shown("MultiBonus/TotalResult")) ++totalShown;
        for (std::size_t k = 0; k < 2; ++k)
            if (Shown("MultiBonus/Armory/Level" + std::to_string(k))) armoryLevelsShown[k] = true;
        if (Shown("MultiBonus/Armory/Result") && c->bonusGames.size() > 1)
            if (const Bonus::BonusGame* armory = c->bonusGames[1].get()) {
                armoryWon = armory->totalMoney;
                armoryShownWin = gd().lastWin;
            }
        for (const std::string& close : kCloses)
            if (Shown(close)) {
                e.input().TapObject(close);
                return;
            }
        if (Lib::Wheel2* w = c->wheel.get(); w && w->gameObject()->activeInHierarchy() && w->spin) {
            e.input().TapObject("MultiBonus/Wheel");
            ++wheelTaps;
            return;
        }
        for (const std::string& path : kLevels) {
            engine::GameObject* go = e.Find(path);
            auto* level = go ? go->GetComponent<Bonus::GameLevel>() : nullptr;
            if (!level || !go->activeInHierarchy()) continue;
            for (const auto& o : level->selectObjects)
                if (o && o->nth == -1 && !o->selected) {
                    e.input().TapObject(path + "/" + o->gameObject()->name());
                    ++pickTaps;
                    return;
                }
        }
    }

    // Where the bonus stands, for a failure's message.
    std::string Bonus() {
        MultiBonusController* c = Controller();
        if (!c) return "no bonus";
        std::string out = "bonus " + std::string(c->gameObject()->activeInHierarchy() ? "up" : "down") + ", state " +
                          std::to_string(static_cast<int>(c->bonusState)) + ", steps " +
                          std::to_string(MultiBonusController::results().size()) + ", wheel taps " +
                          std::to_string(wheelTaps) + ", picks " + std::to_string(pickTaps);
        if (Lib::Wheel2* w = c->wheel.get())
            out += ", wheel " + std::string(w->gameObject()->activeInHierarchy() ? "up" : "down") +
                   (w->spin ? " ready" : "");
        for (const std::string& path : kLevels) out += ", " + path + (Shown(path) ? " up" : " down");
        for (const char* path : {"MultiBonus/TotalResult", "MultiBonus/CoinPopup", "MultiBonus/TicketPopup",
                                 "MultiBonus/Princess/Result", "MultiBonus/Jackpot/Result", "FreeSpinResult"})
            if (Shown(path)) out += std::string(", ") + path + " shown";
        const Lib::IPopup* top = gd().PeekPopup();
        std::vector<Bonus::BonusGame*> games;
        for (const auto& g : c->bonusGames) games.push_back(g.get());
        games.push_back(c->retriggerGame.get());
        for (std::size_t i = 0; i < games.size(); ++i)
            if (games[i] && games[i]->bonusResultPopup && top == &*games[i]->bonusResultPopup)
                out += ", top is game " + std::to_string(i);
        out += std::string(", popup stack ") + (top ? typeid(*top).name() : "empty");
        out += ", retrigger grade " + std::to_string(c->retriggerGame ? c->retriggerGame->grade : -9);
        return out;
    }

    // Taps the spin button until a spin brings a multi bonus that `wanted` takes and the bar is back after
    // it; the coins after every tap are those before it, less the stake, plus the spins' wins and the
    // bonus's total.
    void SpinUntilABonusEnded(int maxTaps = kMaxTaps) {
        int spinsStarted = 0;
        std::int64_t seenWins = 0;
        bool open = false;
        const auto listener = EventBag::AddListening(EnumEvent::Ev_Spin, [&] {
            ++spinsStarted;
            if (open) seenWins += gd().lastWin;
            open = true;
        });
        // The counts live in this call: the listener goes with it, before the test spins on.
        struct Unlisten {
            decltype(listener) id;
            ~Unlisten() { EventBag::RemoveListening(EnumEvent::Ev_Spin, id); }
        } unlisten{listener};
        for (int tap = 0; tap < maxTaps && !bonusEnded; ++tap) {
            const std::int64_t before = gd().usr.uInfo.coin;
            seenStates.clear();
            respinAnnounced = respinHeld = false;
            const std::int64_t stake = Lib::UtilNumber::TruncToLong(gd().betMoney);
            seenWins = 0;
            inBonus = false;
            const int started = spinsStarted;
            e.input().TapObject("SpinBar/Spin");
            e.Step();
            ASSERT_EQ(spinsStarted, started + 1) << "tap " << tap << ": no spin: " << State() << Bonus();
            ASSERT_TRUE(WaitReady()) << "tap " << tap << ": the bar did not come back: " << State() << Bonus();
            seenWins += gd().lastWin;
            open = false;
            // The bonus's close reports its total as the last win, in place of its spin's own.
            const std::int64_t bonus = inBonus ? lastTotal : 0;
            const std::int64_t lineWins = inBonus ? seenWins - gd().lastWin + spinWinAtBonus : seenWins;
            // Read at each spin's start, the last win of a free-spin prize's spin may be a wheel prize's
            // instead, which the bonus writes there too: a hunt for another feature leaves the coins of
            // such a bonus to the kill test, which counts the run's wins from the run's own total.
            const bool checked = !(inBonus && skipFreeSpinPrizeCoins && Saw(BS::FreeSpin));
            if (inBonus) EXPECT_EQ(gd().lastWin, bonus);
            if (checked)
                EXPECT_EQ(gd().usr.uInfo.coin, before - stake + lineWins + bonus)
                    << "tap " << tap << ": coins " << gd().usr.uInfo.coin << ", before " << before << ", stake "
                    << stake << ", wins " << seenWins << ", bonus " << bonus;
            spinsInTap = spinsStarted - started;
            if (inBonus) bonusEnded = !wanted || wanted();
            if (tapDone && tapDone()) return;
            if (inBonus && !bonusEnded) {
                // The engine closes the bonus's cycle a moment after the bar is back: the next tap waits.
                for (int f = 0; f < 120; ++f) e.Step();
                ASSERT_TRUE(WaitReady()) << "tap " << tap << ": the bar did not come back after the bonus: " << State();
            }
        }
    }

    // The kill: what the stage saved is all that is left; the class-level steps die with the process, and
    // the in-app server starts again from the kept records, its copy of the player with the kept coins.
    void Kill(const Lib::UserStageData& saved, std::int64_t coins, const std::optional<Lib::User>& player = {}) {
        LoadStageScene([&] {
            gd().userStageData[kStage] = saved;
            if (player) gd().usr = *player; // the whole player as kept: level, experience and all
            gd().usr.uInfo.coin = coins;
            MultiBonusController::results().clear();
            MultiBonusController::retriggerWinMax() = 0;
            auto* server = dynamic_cast<Lib::LocalHandler*>(gd().networkHandler.get());
            ASSERT_NE(server, nullptr);
            if (player) server->usr = *player;
            server->usr.uInfo.coin = coins;
            server->SetNewUStage(kStage);
        });
    }

    bool Saw(BS state) const { return std::find(seenStates.begin(), seenStates.end(), state) != seenStates.end(); }

    std::function<bool()> wanted;  // empty: any bonus
    std::function<bool()> tapDone; // set: the taps end after the first tap it takes
    bool respinAnnounced = false, respinHeld = false, skipFreeSpinPrizeCoins = false;
    int spinsInTap = 0;
    bool playBonus = true, inBonus = false, bonusEnded = false;
    bool armoryLevelsShown[2] = {false, false};
    std::int64_t armoryWon = 0, armoryShownWin = 0;
    std::int64_t lastTotal = 0, spinWinAtBonus = 0;
    std::vector<BS> seenStates;
    int tick_ = 0, wheelTaps = 0, pickTaps = 0, totalShown = 0;
    // The free spins' taps count apart from the player's steps in the bonus, which move `tick_` too.
    int fsTick_ = 0;
};

TEST_F(Stage500Scene, AMultiBonusWonByTapsIsPlayedByTapsToItsEnd) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitReady()) << State();
    SpinUntilABonusEnded();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(bonusEnded) << "no multi bonus in " << kMaxTaps << " taps";
    EXPECT_GE(wheelTaps, 1);
    EXPECT_GE(pickTaps, 1) << "the retrigger game at least is played by a tap";
    EXPECT_GT(totalShown, 0);
    EXPECT_GT(lastTotal, 0);
    MultiBonusController* c = Controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bonusState, BS::None);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// The wheel's second pick game: a bonus that stops on the Armory plays both its levels by taps, shows
// what its shields won and pays it in the bonus's total, the coins after it those before less the stake
// plus what was shown as won.
TEST_F(Stage500Scene, AnArmoryGameWonOnTheWheelIsPlayedThroughItsLevelsAndPaid) {
    const Lib::testing::ErrorCapture errors;
    // The fixture's draws bring the first Armory game at tap 509, longer than a sanitizer build's time allows
    // on a loaded machine; there the draws come from a seed whose first one is at tap 63.
    if (testing::kSanitizedBuild) Lib::SetSeedSource(e, 24);
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitReady()) << State();
    skipFreeSpinPrizeCoins = true;
    // A sanitizer build takes the first Armory game, free-spin prize or not, inside its time.
    wanted = [this] { return Saw(BS::Armory) && (testing::kSanitizedBuild || !Saw(BS::FreeSpin)); };
    constexpr int kArmoryTaps = 4000;
    SpinUntilABonusEnded(kArmoryTaps);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(bonusEnded) << "no Armory game in " << kArmoryTaps << " taps";
    EXPECT_TRUE(armoryLevelsShown[0]);
    EXPECT_TRUE(armoryLevelsShown[1]) << "the game moved on to its second level";
    EXPECT_GT(armoryWon, 0) << "the game's result was shown with its win";
    EXPECT_EQ(armoryShownWin, armoryWon) << "the result shows what the shields won";
    EXPECT_GE(lastTotal, armoryWon) << "the game's win is in the bonus's total";
    MultiBonusController* c = Controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bonusState, BS::None);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// A spin that shows the respin symbol holds it, announces the respin and spins again for free; the
// respin that brings no new one lets the held cell go. The coins after the tap are those before it less
// one stake plus what both spins were shown to win.
TEST_F(Stage500Scene, ARespinSymbolHoldsItsCellForAFreeRespinThatLetsItGo) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitReady()) << State();
    skipFreeSpinPrizeCoins = true;
    tapDone = [this] { return respinAnnounced && respinHeld && !inBonus; };
    SpinUntilABonusEnded(kMaxTaps);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(respinAnnounced && respinHeld) << "no respin in " << kMaxTaps << " taps";
    EXPECT_GE(spinsInTap, 2) << "the respin is a spin of its own";
    StageSceneData* hub = Hub();
    ASSERT_NE(hub, nullptr);
    EXPECT_FALSE(Lib::HasFlag(hub->nextState, EnumStageSceneState::Es_Respin)) << "the respins have ended";
    for (const auto& reel : hub->arrReelFixed)
        EXPECT_EQ(std::count(reel.begin(), reel.end(), kRespinSymbol), 0) << "no cell is held any more";
    EXPECT_FALSE(Shown("Respin/Banner"));
    // The reels are let go as the next paid spin starts.
    ASSERT_TRUE(Lib::HasFlag(hub->reelState, EnumReelState::Es_Locking));
    e.input().TapObject("SpinBar/Spin");
    e.Step();
    EXPECT_FALSE(Lib::HasFlag(hub->reelState, EnumReelState::Es_Locking)) << "the reels are let go";
    ASSERT_TRUE(WaitReady()) << State();
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// A process killed while the wheel waits for its turn: the saved stage comes back at the wheel with the
// server's steps, and the bonus played on from there pays its total once.
TEST_F(Stage500Scene, AKilledBonusComesBackAtItsWheel) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitReady()) << State();
    playBonus = false;
    const auto wheelUp = [this] {
        MultiBonusController* c = Controller();
        Lib::Wheel2* w = c ? c->wheel.get() : nullptr;
        return c && c->bonusState == BS::Wheel && w && w->gameObject()->activeInHierarchy() && w->spin;
    };
    bool up = false;
    for (int tap = 0; tap < kMaxTaps && !up; ++tap) {
        e.input().TapObject("SpinBar/Spin");
        e.Step();
        for (int f = 0; f < kSpinFrames && !up && !ReadyToSpin(); ++f) {
            e.Step();
            up = wheelUp();
        }
    }
    ASSERT_TRUE(up) << "no multi bonus in " << kMaxTaps << " taps";
    const std::vector<Lib::DonStepResult> steps = MultiBonusController::results();
    ASSERT_FALSE(steps.empty());
    const std::int64_t coins = gd().usr.uInfo.coin;

    const Lib::UserStageData saved = gd().userStageData.at(kStage);
    Kill(saved, coins);
    if (HasFatalFailure()) return;
    for (int f = 0; f < 600 && !wheelUp(); ++f) e.Step();
    ASSERT_TRUE(wheelUp()) << "the restored stage is not at its wheel: " << State() << Bonus();
    EXPECT_EQ(MultiBonusController::results(), steps) << "the steps are the room record's";

    playBonus = true;
    inBonus = true;
    ASSERT_TRUE(WaitReady()) << "the restored bonus did not end: " << State() << Bonus();
    EXPECT_EQ(Controller()->bonusState, BS::None);
    EXPECT_GT(lastTotal, 0);
    EXPECT_EQ(gd().usr.uInfo.coin, coins + lastTotal) << "the bonus's total, paid once";
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// A process killed between two of the free spins that the wheel awarded: the saved stage comes back to the
// spin after the last one settled, with the run's wins so far, plays only the spins left (none twice) and
// goes on from the run's end to the retrigger game and the bonus's end.
TEST_F(Stage500Scene, AKilledFreeSpinPrizeComesBackAfterItsLastSettledSpin) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitReady()) << State();
    int spins = 0;
    EventBag::AddListening(EnumEvent::Ev_Spin, [&] { ++spins; });
    // Mid-run: a spin of the prize's run settled and a second under way or waiting, with a win in the run.
    const auto midRun = [this] {
        MultiBonusController* c = Controller();
        StageSceneData* hub = Hub();
        return c && hub && c->bonusState == BS::FreeSpin && hub->fsMax > 3 && hub->fsCnt <= hub->fsMax - 2 &&
               hub->fsCnt > 0 && !Lib::HasFlag(hub->stageSceneState, EnumStageSceneState::Es_Spin) &&
               !Lib::HasFlag(gd().topState, Lib::EnumTopState::Es_Popup) && hub->fsTotalMoney > 0;
    };
    bool at = false;
    for (int tap = 0; tap < 3 * kMaxTaps && !at; ++tap) {
        e.input().TapObject("SpinBar/Spin");
        e.Step();
        for (int f = 0; f < kSpinFrames && !at && !ReadyToSpin(); ++f) {
            PlayerStep();
            e.Step();
            if (Controller() && Controller()->bonusState == BS::FreeSpin && ++fsTick_ % 20 == 0)
                e.input().TapObject("SpinBar/Spin"); // the prize's spins are the player's taps
            at = midRun();
        }
    }
    ASSERT_TRUE(at) << "no free-spin prize in " << 3 * kMaxTaps << " taps";
    // What the last settled spin saved: the spins left then and the run's wins so far.
    const Lib::UserStageData saved = gd().userStageData.at(kStage);
    const Lib::UserStageClass* part = saved.RoomClass(0);
    ASSERT_TRUE(part && part->sState);
    const auto level = StageKernel::ParseStageState<StageStateLevel>(*part->sState);
    ASSERT_TRUE(level && level->fs) << "the run is not in the saved state";
    const int left = level->fs->cnt, max = Hub()->fsMax;
    const int runMoney = level->fs->co;
    EXPECT_EQ(level->fs->max, max);
    EXPECT_LT(left, max) << "the settled spins are in the saved state";
    EXPECT_LE(left, Hub()->fsCnt + 1);
    const std::int64_t coins = gd().usr.uInfo.coin;
    const std::int64_t totalBefore = Controller()->totalBonusMoney;
    const std::vector<Lib::DonStepResult> steps = MultiBonusController::results();

    Kill(saved, coins);
    if (HasFatalFailure()) return;
    // The killed spin's start is heard once more as the old stage goes: the restored run counts from here.
    const int spinsBefore = spins;
    MultiBonusController* c = Controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->bonusState, BS::FreeSpin) << State() << Bonus();
    EXPECT_EQ(Hub()->fsCnt, left) << "spins left of " << max;
    EXPECT_EQ(Hub()->fsMax, max);
    EXPECT_EQ(Hub()->fsTotalMoney, runMoney) << "the run's wins so far";
    EXPECT_EQ(c->totalBonusMoney, totalBefore);
    EXPECT_EQ(MultiBonusController::results(), steps);

    // The rest of the run, then the rest of the bonus: exactly the spins left are played in the run.
    int runSpins = -1, runTotal = runMoney;
    const auto over = [this] { return ReadyToSpin() && Controller() && Controller()->bonusState == BS::None; };
    for (int f = 0; f < kSpinFrames && !over(); ++f) {
        if ((c = Controller()) && c->bonusState == BS::FreeSpin) {
            runSpins = spins - spinsBefore;
            runTotal = std::max(runTotal, Hub()->fsTotalMoney);
            if (++fsTick_ % 20 == 0) e.input().TapObject("SpinBar/Spin");
        }
        engine::GameObject* result = e.Find("FreeSpinResult");
        const bool shown = result && result->activeInHierarchy();
        if (shown && !resultTapped) e.input().TapObject("FreeSpinResult/Close");
        resultTapped = shown;
        PlayerStep();
        e.Step();
    }
    ASSERT_TRUE(over()) << "the restored bonus did not end: " << State() << Bonus();
    EXPECT_EQ(runSpins, left) << "spins played in the restored run";
    EXPECT_EQ(Controller()->bonusState, BS::None);
    EXPECT_GE(lastTotal, totalBefore);
    // The run's spins are paid as they are won, those before the kill then and not again, and the bonus's
    // end pays its total, the prizes settled before the kill in it.
    EXPECT_EQ(gd().usr.uInfo.coin, coins + (runTotal - runMoney) + lastTotal);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// A process killed at any moment of a multi bonus comes back to what the stage last saved, and each prize is
// paid once: at the bonus's end the coins are those kept at the kill, with the bonus's total (unless its
// final payout had come in before the kill) and the wins of the free spins played after the restore.
TEST_F(Stage500Scene, ABonusKilledAtAnyMomentPaysEachPrizeOnce) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitReady()) << State();
    struct Moment {
        Lib::UserStageData saved;
        Lib::User player;
        std::int64_t coins;
        BS state;
        bool paid; // the total result is up: the server's payout is in the kept coins
    };
    std::vector<Moment> moments;
    const auto on = [this] { return Controller() && Controller()->bonusState != BS::None; };
    const auto over = [this] { return ReadyToSpin() && Controller() && Controller()->bonusState == BS::None; };
    // Plays on to the bonus's end, the player tapping; answers the wins of the free spins played.
    const auto playOn = [&](bool keep) {
        int fsStart = -1, fsMax = 0, frame = 0;
        bool seen = false;
        for (int f = 0; f < kSpinFrames && !(seen && over()); ++f) {
            MultiBonusController* c = Controller();
            if (c && c->bonusState != BS::None) seen = true;
            if (c && c->bonusState == BS::FreeSpin) {
                if (fsStart < 0) fsStart = Hub()->fsTotalMoney;
                fsMax = std::max(fsMax, Hub()->fsTotalMoney);
                if (++fsTick_ % 20 == 0) e.input().TapObject("SpinBar/Spin");
            }
            if (keep && on() && ++frame % 25 == 0)
                moments.push_back({gd().userStageData.at(kStage), gd().usr, gd().usr.uInfo.coin,
                                   Controller()->bonusState, Shown("MultiBonus/TotalResult")});
            const bool shown = Shown("FreeSpinResult");
            if (shown && !resultTapped) e.input().TapObject("FreeSpinResult/Close");
            resultTapped = shown;
            PlayerStep();
            e.Step();
        }
        EXPECT_TRUE(seen && over()) << "the bonus did not end: " << State() << Bonus();
        // The bar may come back a frame before the total's count-up has credited it.
        for (int f = 0; f < 180; ++f) e.Step();
        return fsStart < 0 ? 0 : fsMax - fsStart;
    };
    // Uninterrupted bonuses keep their moments, until their prizes have brought each kind of game: the
    // free spins, the pick game and the jackpot game.
    std::vector<Moment> kept;
    // A sanitizer build, in its time, takes the first bonus with a free-spin prize and what it holds.
    const std::vector<BS> games = testing::kSanitizedBuild ? std::vector<BS>{BS::FreeSpin}
                                                           : std::vector<BS>{BS::FreeSpin, BS::Princess, BS::BigBonus};
    const auto has = [](const std::vector<Moment>& list, BS s) {
        return std::any_of(list.begin(), list.end(), [s](const Moment& m) { return m.state == s; });
    };
    const auto covered = [&] { return std::all_of(games.begin(), games.end(), [&](BS s) { return has(kept, s); }); };
    for (int tap = 0; tap < 4 * kMaxTaps && !covered(); ++tap) {
        e.input().TapObject("SpinBar/Spin");
        e.Step();
        for (int f = 0; f < kSpinFrames && !on() && !ReadyToSpin(); ++f) {
            // The free spins of a scatter are the player's taps too.
            if (Lib::HasFlag(Hub()->stageSceneState, EnumStageSceneState::Es_FS) && ++fsTick_ % 20 == 0)
                e.input().TapObject("SpinBar/Spin");
            const bool shown = Shown("FreeSpinResult");
            if (shown && !resultTapped) e.input().TapObject("FreeSpinResult/Close");
            resultTapped = shown;
            e.Step();
        }
        if (!on()) {
            ASSERT_TRUE(ReadyToSpin()) << "tap " << tap << ": " << State();
            continue;
        }
        moments.clear();
        const std::int64_t atStart = gd().usr.uInfo.coin;
        lastTotal = 0;
        const int runWins = playOn(true);
        if (HasFatalFailure()) return;
        // Played through, the bonus pays its total and its free spins' wins, each once.
        EXPECT_EQ(gd().usr.uInfo.coin, atStart + lastTotal + runWins)
            << "tap " << tap << ": total " << lastTotal << ", free-spin wins " << runWins
            << (has(moments, BS::FreeSpin) ? ", with a free-spin prize" : "");
        if (std::any_of(games.begin(), games.end(), [&](BS s) { return has(moments, s) && !has(kept, s); }))
            kept.insert(kept.end(), moments.begin(), moments.end());
    }
    ASSERT_TRUE(covered()) << "the bonuses of " << 4 * kMaxTaps << " taps did not bring every kind of game";
    moments = kept;
    std::vector<BS> states;
    // A moment in every few, and the first moment of each state the bonuses passed through.
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const Moment& m = moments[i];
        const bool first = std::find(states.begin(), states.end(), m.state) == states.end();
        if (i % kKillEvery != 0 && !first) continue;
        states.push_back(m.state);
        Kill(m.saved, m.coins, m.player);
        if (HasFatalFailure()) return;
        lastTotal = 0;
        const int runWins = playOn(false);
        if (HasFatalFailure()) return;
        const std::int64_t expected = m.coins + (m.paid ? 0 : lastTotal) + runWins;
        EXPECT_EQ(gd().usr.uInfo.coin, expected)
            << "killed at moment " << i << " of " << moments.size() << ", state " << static_cast<int>(m.state)
            << (m.paid ? ", paid" : "") << ": total " << lastTotal << ", free-spin wins " << runWins;
    }
    std::vector<BS> killedIn = {BS::Wheel, BS::FreeSpin, BS::Retrigger, BS::Result};
    if (!testing::kSanitizedBuild) killedIn.insert(killedIn.end(), {BS::Princess, BS::BigBonus});
    for (const BS s : killedIn)
        EXPECT_NE(std::find(states.begin(), states.end(), s), states.end())
            << "no kill in state " << static_cast<int>(s);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// The free-spin result of the wheel's prize, left alone, closes by itself as a tap on its button would:
// the bonus goes on to its retrigger game and its end, and no paid spin is made while it waits.
TEST_F(Stage500Scene, AFreeSpinPrizeResultLeftToCloseByItselfTurnsTheBonusOn) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitReady()) << State();
    int paidInBonus = 0;
    EventBag::AddListening(EnumEvent::Ev_Spin, [&] {
        MultiBonusController* c = Controller();
        if (c && c->bonusState != BS::None && !Lib::HasFlag(Hub()->stageSceneState, EnumStageSceneState::Es_FS))
            ++paidInBonus;
    });
    const auto resultUp = [this] {
        MultiBonusController* c = Controller();
        return c && c->bonusState == BS::FreeSpin && Shown("FreeSpinResult");
    };
    bool up = false;
    for (int tap = 0; tap < 3 * kMaxTaps && !up; ++tap) {
        e.input().TapObject("SpinBar/Spin");
        e.Step();
        for (int f = 0; f < kSpinFrames && !up && !ReadyToSpin(); ++f) {
            PlayerStep();
            e.Step();
            if (Controller() && Controller()->bonusState == BS::FreeSpin && !Shown("FreeSpinResult") &&
                ++fsTick_ % 20 == 0)
                e.input().TapObject("SpinBar/Spin"); // the prize's spins are the player's taps
            up = resultUp();
        }
    }
    ASSERT_TRUE(up) << "no free-spin prize in " << 3 * kMaxTaps << " taps";
    const std::int64_t totalAtRunEnd = Controller()->totalBonusMoney;
    // Nobody taps: the result waits its time, then closes.
    const int wait = static_cast<int>((gd().fs.autoCloseTi + 1) * 60);
    for (int f = 0; f < wait && resultUp(); ++f) e.Step();
    EXPECT_FALSE(Shown("FreeSpinResult"));
    MultiBonusController* c = Controller();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->bonusState, BS::FreeSpin) << "the bonus waits for a run that is over: " << Bonus();
    // The run's spins paid their wins as they came: the bonus's total, paid at its end, does not take them in.
    for (int f = 0; f < 180; ++f) e.Step();
    EXPECT_EQ(Controller()->totalBonusMoney, totalAtRunEnd) << Bonus();
    inBonus = true;
    // The bar looks ready while the retrigger game waits for its pick (it refuses a spin then).
    const auto over = [this] { return ReadyToSpin() && Controller() && Controller()->bonusState == BS::None; };
    for (int f = 0; f < kSpinFrames && !over(); ++f) {
        PlayerStep();
        e.Step();
    }
    ASSERT_TRUE(over()) << "the bonus did not end: " << State() << Bonus();
    EXPECT_EQ(Controller()->bonusState, BS::None) << State() << Bonus();
    EXPECT_EQ(paidInBonus, 0) << "paid spins while the bonus was on";
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
    EXPECT_EQ(Complaints(), "");
}

// Every window the reels come to rest on, free spins and the spins around a multi bonus included, is
// the window the evaluator scored: the rules scored again by the test pay each line what it paid.
TEST_F(Stage500Scene, EveryRestingWindowPaysWhatTheRulesSay) {
    const Lib::testing::ErrorCapture errors;
    Open();
    if (HasFatalFailure()) return;
    StageSceneData* hub = Hub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(WaitReady()) << State();
    auto* group = e.FindObjectOfType<Play::ReelGroup_Std>();
    ASSERT_NE(group, nullptr);
    const auto spins = testing::RestingWindows(*group, *hub, kRestingTaps, [&](int tap) {
        e.input().TapObject("SpinBar/Spin");
        e.Step();
        const bool back = WaitReady();
        EXPECT_TRUE(back) << "tap " << tap << ": " << State() << Bonus();
        return back;
    });
    testing::ExpectEveryWindowScoredAlike(testing::RuleScorer(kStage), spins, kRestingTaps, kRestingTaps / 10);
    EXPECT_TRUE(errors.reports().empty()) << errors.reports().front();
}

} // namespace
} // namespace Tarvo::StageScene
