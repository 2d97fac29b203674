#include <array>
#include <cstdint>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

struct Played {
    SimSpin::Kind kind;
    std::int64_t stake, win;
    friend bool operator==(const Played&, const Played&) = default;
};

std::ostream& operator<<(std::ostream& os, const Played& p) {
    return os << "{kind " << static_cast<int>(p.kind) << ", stake " << p.stake << ", win " << p.win << "}";
}

SimSpin::Kind KindOf(StageScene_v2::SpinReport::Kind k) {
    using K = StageScene_v2::SpinReport::Kind;
    return k == K::Free ? SimSpin::Kind::Free : k == K::Respin ? SimSpin::Kind::Respin : SimSpin::Kind::Normal;
}

// The presented stage, tapped as a player would, for `spins` spins; `acts` gets the acts it sent.
std::vector<Played> Presented(std::int32_t seed, int spins, const std::string& home,
                              std::map<int, std::int64_t>* acts = nullptr) {
    StageScene_v2::StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = home;
    o.seed = seed;
    o.stage = 1300; // the plain sample stage
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    std::vector<Played> out;
    for (int k = 0; k < spins && entered; ++k) {
        auto r = session.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        out.push_back({KindOf(r->kind), r->stake, r->win});
    }
    if (acts) *acts = session.ActCounts();
    return out;
}

class SimDriverTest : public ::testing::Test {
protected:
    SimDriverTest() { engine::Log::SetEcho(false); }
    ~SimDriverTest() override { platform::Preferences::SetCurrent(nullptr); }

    SimDriver& Enter(std::int32_t seed, int stage = 1300, bool ownQueue = false) {
        PrepareSim((scratch_.path / "sim").string());
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.seed = seed;
        o.stage = stage;
        o.ownQueue = ownQueue;
        driver_.reset(); // its engine and error channel go before the next driver's come
        driver_ = std::make_unique<SimDriver>(o);
        auto entered = driver_->Enter();
        EXPECT_TRUE(entered) << entered.error();
        return *driver_;
    }

    // The simulator plays `presented` spin for spin and sends the same acts.
    void MatchesSpinForSpin(std::int32_t seed, bool ownQueue, const std::vector<Played>& presented,
                            const std::map<int, std::int64_t>& presentedActs);

    testsupport::ScratchDir scratch_{"tarvo-sim"};
    std::unique_ptr<SimDriver> driver_;
};

// The generator seeds its forced placements (the hit after a losing run, the forced free spins) from the
// clock's millisecond, and in a presented session that clock moves with every frame the reels, count-ups
// and screens take, which the simulator has none of. So the two play the same spins until the first forced
// placement draws differently; on seed 34 every one of them draws alike for three hundred spins.
// The driver's queue and the engine's own one alike.
TEST_F(SimDriverTest, SpinsMatchThePresentedStageSpinForSpin) {
    const std::int32_t seed = 34;
    const int spins = 300;
    std::map<int, std::int64_t> presentedActs;
    const auto presented = Presented(seed, spins, (scratch_.path / "play").string(), &presentedActs);
    ASSERT_EQ(presented.size(), static_cast<std::size_t>(spins));
    for (const bool ownQueue : {false, true}) {
        SCOPED_TRACE(ownQueue ? "the engine's own queue" : "the driver's queue");
        MatchesSpinForSpin(seed, ownQueue, presented, presentedActs);
    }
}

void SimDriverTest::MatchesSpinForSpin(std::int32_t seed, bool ownQueue, const std::vector<Played>& presented,
                                       const std::map<int, std::int64_t>& presentedActs) {
    const int spins = static_cast<int>(presented.size());
    SimDriver& sim = Enter(seed, 1300, ownQueue);
    ASSERT_EQ(sim.OnOwnQueue(), ownQueue);
    EXPECT_EQ(engine::Application::PersistentDataPath(), (scratch_.path / "sim").string());
    int free = 0, respins = 0;
    for (int k = 0; k < spins; ++k) {
        // The stage starts free spins and respins by itself, and only those.
        const bool startsItself = sim.NextStartsItself();
        auto r = sim.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        const Played p{r->kind, r->stake, r->win};
        ASSERT_EQ(p, presented[static_cast<std::size_t>(k)]) << "spin " << k + 1;
        EXPECT_EQ(startsItself, r->kind != SimSpin::Kind::Normal) << "spin " << k + 1;
        free += r->kind == SimSpin::Kind::Free ? 1 : 0;
        respins += r->kind == SimSpin::Kind::Respin ? 1 : 0;
    }
    EXPECT_GE(free, 50);
    EXPECT_GE(respins, 5);
    // Batches and runs are settled when the count-up settles them: the same acts, as often.
    std::map<int, std::int64_t> simActs;
    for (int act : sim.Acts()) ++simActs[act];
    EXPECT_EQ(simActs, presentedActs);
}

// On other seeds the first spin that differs is a paid spin, the kind the steering forces a hit on: free
// spins, respins and their bookkeeping never part first.
TEST_F(SimDriverTest, SpinsDifferFromThePresentedStageOnlyFromAPaidSpinOn) {
    for (const std::int32_t seed : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}) {
        const int spins = 200;
        const auto presented = Presented(seed, spins, (scratch_.path / ("play" + std::to_string(seed))).string());
        ASSERT_EQ(presented.size(), static_cast<std::size_t>(spins));
        SimDriver& sim = Enter(seed);
        int k = 0;
        for (; k < spins; ++k) {
            auto r = sim.Spin();
            ASSERT_TRUE(r) << "seed " << seed << ", spin " << k + 1 << ": " << r.error();
            const Played p{r->kind, r->stake, r->win};
            const Played& q = presented[static_cast<std::size_t>(k)];
            if (!(p == q)) {
                EXPECT_EQ(p.kind, SimSpin::Kind::Normal) << "seed " << seed << ", spin " << k + 1;
                EXPECT_EQ(q.kind, SimSpin::Kind::Normal) << "seed " << seed << ", spin " << k + 1;
                EXPECT_EQ(p.stake, q.stake) << "seed " << seed << ", spin " << k + 1;
                break;
            }
        }
        EXPECT_GE(k, 5) << "seed " << seed;
        driver_.reset();
    }
}

TEST_F(SimDriverTest, CoinsMoveByStakesAndWinsOnlyAndBatchesAreSettled) {
    SimDriver& sim = Enter(11);
    const std::int64_t start = sim.Coins();
    std::int64_t stakes = 0, wins = 0;
    for (int k = 0; k < 2000; ++k) {
        auto r = sim.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        EXPECT_EQ(r->stake, r->kind == SimSpin::Kind::Normal ? 10 : 0) << "spin " << k + 1;
        EXPECT_GE(r->win, 0);
        stakes += r->stake;
        wins += r->win;
    }
    EXPECT_EQ(sim.Coins() - start - sim.CoinsBought(), wins - stakes);
    int batches = 0, runs = 0;
    for (int act : sim.Acts()) {
        batches += act == 11000 ? 1 : 0;
        runs += act == 11100 ? 1 : 0;
    }
    EXPECT_EQ(sim.Acts().front(), 10000); // the room entry
    EXPECT_GE(batches, 2000 / 10 / 2);    // at most ten spins to a batch, free-spin runs aside
    EXPECT_GT(runs, 0);
}

// A stage without a plot plays its engine's own queue: each spin's cycle ends on frames,
// a spin the stage asks for by itself (a free spin, a respin) is the next one played, and a spin that
// asks for none leaves the stage idle, its queue played out and no popup open.
TEST_F(SimDriverTest, APlainStagePlaysItsOwnQueueToRest) {
    SimDriver& sim = Enter(3, 1300, true);
    ASSERT_TRUE(sim.OnOwnQueue());
    int free = 0, respins = 0, runs = 0;
    bool respinDue = false, runDue = false;
    for (int k = 0; k < 1500; ++k) {
        const bool asked = sim.NextStartsItself();
        auto r = sim.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        EXPECT_EQ(asked, r->kind != SimSpin::Kind::Normal) << "spin " << k + 1;
        // The respin a spin reported comes next, and so do the free spins it started.
        if (respinDue) EXPECT_EQ(r->kind, SimSpin::Kind::Respin) << "spin " << k + 1;
        if (runDue) EXPECT_EQ(r->kind, SimSpin::Kind::Free) << "spin " << k + 1;
        respinDue = r->respinNext;
        runDue = r->fsStarted > 0 && !r->respinNext;
        free += r->kind == SimSpin::Kind::Free ? 1 : 0;
        respins += r->kind == SimSpin::Kind::Respin ? 1 : 0;
        runs += r->fsStarted > 0 ? 1 : 0;
        const StageScene_v2::StageSceneData* sd = sim.Hub();
        if (sim.NextStartsItself()) continue;
        EXPECT_TRUE(HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_Play)) << "spin " << k + 1;
        EXPECT_FALSE(HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_FS)) << "spin " << k + 1;
        EXPECT_FALSE(Lib::HasFlag(Lib::GlobalData::Instance()->topState, Lib::EnumTopState::Es_Popup))
            << "spin " << k + 1;
    }
    EXPECT_GT(runs, 5);
    EXPECT_GT(free, runs);
    EXPECT_GT(respins, 10);
    // A plain spin's cycle takes a few frames, never none.
    EXPECT_GE(sim.Frames(), 1500 * 3);
    EXPECT_EQ(sim.Errors(), 0);
}

// The engine's own queue plays what the driver's queue plays, spin for spin: the sample stage with its
// runs and respins, the pick-bonus stage with its bonus games, and the multi-bonus stage with its wheel's
// prizes, its free spins played by the engine as the bonus steps aside.
struct Spun {
    SimSpin::Kind kind;
    std::int64_t stake, win, bonusWin;
    int fsStarted, fsAdded;
    bool respinNext, bonus;
    std::array<int, 5> prizes;
    std::vector<std::int64_t> jackpotPays;
    int jackpotTops;
    friend bool operator==(const Spun&, const Spun&) = default;
};

TEST_F(SimDriverTest, TheOwnQueuePlaysWhatTheDriversQueuePlays) {
    for (const int stage : {1300, 900, 1000}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        std::vector<Spun> played[2];
        std::vector<int> acts[2];
        for (const bool ownQueue : {false, true}) {
            SimDriver& sim = Enter(7, stage, ownQueue);
            ASSERT_EQ(sim.OnOwnQueue(), ownQueue);
            // The multi bonus's rarer turns (a bonus won in free spins whose wheel adds to the run) come
            // later on this seed.
            const int spins = stage == 1000 ? 6000 : 4000;
            for (int k = 0; k < spins; ++k) {
                auto r = sim.Spin();
                ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
                played[ownQueue].push_back({r->kind, r->stake, r->win, r->bonusWin, r->fsStarted, r->fsAdded,
                                            r->respinNext, r->bonus, r->prizes, r->jackpotPays, r->jackpotTops});
            }
            acts[ownQueue] = sim.Acts();
            EXPECT_EQ(sim.Errors(), 0);
        }
        for (std::size_t k = 0; k < played[0].size(); ++k)
            ASSERT_TRUE(played[0][k] == played[1][k]) << "spin " << k + 1;
        EXPECT_EQ(acts[0], acts[1]);
        int bonuses = 0;
        for (const Spun& p : played[1]) bonuses += p.bonus ? 1 : 0;
        if (stage == 900) EXPECT_GT(bonuses, 5);
        if (stage == 1000) {
            // Several bonuses of each prize kind, jackpot games that found their top prize and some that
            // did not, and a bonus won in free spins whose wheel's free spins joined the run.
            std::array<int, 5> bonusesWith{};
            int tops = 0, jackpots = 0, joined = 0;
            for (const Spun& p : played[1]) {
                for (std::size_t i = 0; i < p.prizes.size(); ++i) bonusesWith[i] += p.prizes[i] > 0 ? 1 : 0;
                tops += p.jackpotTops;
                jackpots += static_cast<int>(p.jackpotPays.size());
                joined += p.kind == SimSpin::Kind::Free && p.prizes[4] > 0 ? 1 : 0;
            }
            for (std::size_t i = 0; i < bonusesWith.size(); ++i) EXPECT_GE(bonusesWith[i], 3) << "prize kind " << i;
            EXPECT_GT(tops, 0);
            EXPECT_LT(tops, jackpots);
            EXPECT_GT(joined, 0);
        }
    }
}

// On the engine's own queue the bonus wheel's eight free spins are played by the stage's cycle, each on
// frames of its own; once the bonus has ended the stage stands idle in normal play, the run closed with
// no popup left open, and the coins have moved by the spin's stake and win alone.
TEST_F(SimDriverTest, TheBonusWheelsFreeSpinsPlayOnTheOwnQueueAndHandBack) {
    SimDriver& sim = Enter(7, 1000, true);
    ASSERT_TRUE(sim.OnOwnQueue());
    int wheelRuns = 0;
    for (int k = 0; k < 6000 && wheelRuns < 3; ++k) {
        const std::int64_t coins = sim.Coins(), bought = sim.CoinsBought(), frames = sim.Frames();
        auto r = sim.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (r->kind != SimSpin::Kind::Normal || r->prizes[4] == 0) continue;
        ++wheelRuns;
        SCOPED_TRACE("spin " + std::to_string(k + 1));
        EXPECT_GE(sim.Frames() - frames, 8 * 3) << "a plain spin's cycle takes three frames or more";
        EXPECT_EQ(r->fsStarted, 0) << "the wheel's run is the bonus's, over within its spin";
        EXPECT_EQ(sim.Coins() - coins, r->win - r->stake + (sim.CoinsBought() - bought));
        const StageScene_v2::StageSceneData* sd = sim.Hub();
        if (sim.NextStartsItself()) continue; // a respin the bonus's spin gave still comes
        using SS = Lib::EnumStageSceneState;
        EXPECT_TRUE(HasFlag(sd->stageState, SS::Es_Play));
        EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_FS));
        EXPECT_FALSE(HasFlag(sd->nextState, SS::Es_FS));
        EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_BonusGame));
        EXPECT_EQ(sd->fsMax, 0);
        EXPECT_FALSE(Lib::HasFlag(Lib::GlobalData::Instance()->topState, Lib::EnumTopState::Es_Popup));
    }
    EXPECT_EQ(wheelRuns, 3);
    EXPECT_EQ(sim.Errors(), 0);
}

// A free spin of the bonus wheel that the stage refuses to start ends the bonus's spin with an error on
// the driver's queue, rather than the bonus going on as if its run had been played. The stage is made to
// refuse it: as the bar comes up for the wheel's run, play is taken away, so the run's first tap is refused.
void TakePlayAway() {
    if (StageScene_v2::StageSceneData* sd = StageScene_v2::StageSceneData::Instance())
        sd->stageState &= ~Lib::EnumStageSceneState::Es_Play;
}

TEST_F(SimDriverTest, ARefusedFreeSpinOfTheBonusWheelIsReported) {
    SimDriver& sim = Enter(7, 1000);
    ASSERT_FALSE(sim.OnOwnQueue());
    Lib::EventBag::AddListening(Lib::EnumEvent::EvUI_SpinbarUp, &TakePlayAway);
    std::string error;
    int k = 0;
    for (; k < 6000 && error.empty(); ++k) {
        auto r = sim.Spin();
        if (!r) error = r.error();
        else EXPECT_EQ(r->prizes[4], 0) << "spin " << k + 1 << ": a wheel's run played without its spins";
    }
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvUI_SpinbarUp, &TakePlayAway);
    EXPECT_NE(error.find("a free spin of the bonus wheel: the stage did not start the spin"), std::string::npos)
        << error;
    EXPECT_LT(k, 6000);
}

// A plot the own queue does not play through yet keeps the driver's queue (SimPlotQueuesTest.cpp has
// those it plays).
TEST_F(SimDriverTest, APlotStageKeepsItsOwnPlay) {
    SimDriver& sim = Enter(3, 1800, true);
    EXPECT_FALSE(sim.OnOwnQueue());
}

// The banks as the steering reads them: a pool never filled reads empty, the player's bank as it stands.
TEST_F(SimDriverTest, BanksReadThePoolsAndThePlayersBank) {
    SimDriver& sim = Enter(3);
    StageScene_v2::StageSceneData* sd = sim.Hub();
    ASSERT_NE(sd, nullptr);
    Lib::StageInfo& info = sd->ClassInfo();
    info.tbm = Lib::StageInfo::kUnsetPool;
    info.tbm2 = 2500;
    info.jptbm = 700;
    Lib::GlobalData::Instance()->usr.uLoc.hbm = 4321;
    const SimBanks b = sim.Banks();
    EXPECT_EQ(b.tbm, 0);
    EXPECT_EQ(b.tbm2, 2500);
    EXPECT_EQ(b.jptbm, 700);
    EXPECT_EQ(b.hbm, 4321);
}

TEST_F(SimDriverTest, AStageTheGameDataLacksIsRefusedByNumber) {
    PrepareSim((scratch_.path / "sim").string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.stage = 7;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_FALSE(entered);
    EXPECT_EQ(entered.error(), "the game data has no stage 7");
    auto spin = sim.Spin();
    ASSERT_FALSE(spin);
}

// A plot stage is played only with its plot in the simulator's scene: without it, the plot and the
// collect symbols that feed it are refused by name rather than played as if the stage had no plot.
TEST_F(SimDriverTest, APlotIsRefusedUnlessItIsInTheScene) {
    SimDriver& sim = Enter(3, 100);
    StageScene_v2::StageSceneData* sd = sim.Hub();
    ASSERT_NE(sd, nullptr);
    ASSERT_FALSE(sd->jsonRule_Symbol.collectId.empty());
    EXPECT_EQ(UnsupportedMath(*sd, false, true), "");
    EXPECT_EQ(UnsupportedMath(*sd, false, false), "collect symbols");
    const auto ids = sd->jsonRule_Symbol.collectId;
    sd->jsonRule_Symbol.collectId.clear();
    EXPECT_EQ(UnsupportedMath(*sd, false, false), "plots");
    EXPECT_EQ(UnsupportedMath(*sd, false, true), "");
    sd->jsonRule_Symbol.collectId = ids;
}

// The sample stage's respin symbol locks: the reels hold it through a respin, but no draw writes held
// cells back, so the math plays without reels. A stage whose draw does write them back is refused.
TEST_F(SimDriverTest, HeldCellsAreRefusedOnlyWhereTheDrawWritesThemBack) {
    using StageScene_v2::EnumSymbolRole;
    using StageScene_v2::EnumSymbolType;
    SimDriver& sim = Enter(5);
    StageScene_v2::StageSceneData* sd = sim.Hub();
    ASSERT_NE(sd, nullptr);
    ASSERT_TRUE(Lib::HasFlag(sd->jsonRule_Symbol.symbols.at(7).type, EnumSymbolType::Locking));
    ASSERT_EQ(sd->jsonRule_Engine.rule.ns.symbol.flag.locking, 1);
    EXPECT_EQ(UnsupportedMath(*sd), "");

    auto& rule = sd->jsonRule_Engine.rule;
    const StageScene_v2::Rule kept = rule;
    struct Case {
        const char* what;
        void (*change)(StageScene_v2::StageSceneData&);
        const char* refused;
    };
    const Case cases[] = {
        {"normal-spin window end",
         [](auto& d) { d.jsonRule_Engine.rule.ns.gen.firstEnd.push_back(EnumSymbolRole::Locking); },
         "held cells that the draw writes back"},
        {"free-spin strip end",
         [](auto& d) { d.jsonRule_Engine.rule.fs.gen.secondEnd.push_back(EnumSymbolRole::Locking); },
         "held cells that the draw writes back"},
        {"another role", [](auto& d) { d.jsonRule_Engine.rule.ns.gen.secondEnd.push_back(EnumSymbolRole::Stacked); },
         ""},
        {"nudging", [](auto& d) { d.jsonRule_Engine.rule.fs.symbol.flag.nudging = 1; }, "nudging reels"},
        {"bonus symbol", [](auto& d) { d.jsonRule_Symbol.bonusId = 3; }, "bonus games"},
        {"changing symbols", [](auto& d) { d.optChangeSymbol = true; }, "changing symbols"},
        {"locked free-spin reels",
         [](auto& d) { d.jsonRule_Engine.rule.bonusFS.type = StageScene_v2::EnumBonusFSType::Lock; },
         "locked or expanding free-spin reels"},
        {"expanding free-spin reels",
         [](auto& d) { d.jsonRule_Engine.rule.bonusFS.type = StageScene_v2::EnumBonusFSType::Expand; },
         "locked or expanding free-spin reels"},
    };
    for (const Case& c : cases) {
        c.change(*sd);
        EXPECT_EQ(UnsupportedMath(*sd), c.refused) << c.what;
        rule = kept;
        sd->jsonRule_Symbol.bonusId = -1;
        sd->optChangeSymbol = false;
    }
}

} // namespace
} // namespace Tarvo::Sim
