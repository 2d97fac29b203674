// The simulator agrees with played sessions on the rocks sample: paid spins played through a session and
// many more played headless by the simulator on the engine's own queue, whose walks end where they end in
// play, open Ali's jar games, Kasim's sack games, the big bonus and Kasim's fifth lamp as often, and Ali's
// games and the big bonus pay as much each, within the played sample's interval. The games are told apart
// by the acts they send: the pick count opens an Ali game, the stored gold closes a Kasim game (the fifth
// lamp's, which paid it all, leaves no lamp lit), the big bonus settles with its own act. A new player's
// first cycle runs on its own funding and is left out. The played sessions are 1,500 spins on seeds the
// presented stage plays through that far: a walk that finishes on a run's last free spin can have its game
// started twice and stall the stage's next spin.
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "PlayedSession.h"
#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kRockStage = 800;
#ifdef TARVO_SIM_SANITIZED
constexpr int kSessionSpins = 300;
constexpr std::array<std::int32_t, 1> kPlayedSeeds{4};
constexpr int kSimSpins = 6000;
#else
constexpr int kSessionSpins = 1500;
constexpr std::array<std::int32_t, 3> kPlayedSeeds{4, 5, 12};
constexpr int kSimSpins = 60000;
#endif
constexpr int kPlayedSpins = kSessionSpins * static_cast<int>(kPlayedSeeds.size());
constexpr double kRockSigmas = 4.0;

using RockTally = testing::Tally;

// What one paid spin (with its free spins) opened and paid, heard from the acts the plot and its games send.
struct RockSpin {
    int ali = 0, kasim = 0, big = 0, fifth = 0;
    std::int64_t aliPay = 0, bigPay = 0;
    bool aliOpen = false; // an Ali game's count came and its bandits were not stored yet
};

class RockActs {
public:
    RockActs() {
        id_ = Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] { Heard(); });
    }
    ~RockActs() { Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNet_Send, id_); }
    RockActs(const RockActs&) = delete;
    RockActs& operator=(const RockActs&) = delete;

    RockSpin Take() {
        RockSpin out = spin_;
        const bool open = spin_.aliOpen;
        spin_ = RockSpin{};
        spin_.aliOpen = open;
        return out;
    }

private:
    void Heard() {
        const Lib::GlobalData* gd = Lib::GlobalData::Instance();
        if (!gd) return;
        if (gd->actID == Lib::kActPlotPick) {
            if (gd->ty == 0) {
                ++spin_.ali;
                spin_.aliOpen = true;
            } else if (gd->ty == 1) {
                spin_.aliOpen = false;
            } else if (gd->ty == 2) {
                ++spin_.kasim;
                if (gd->stepB == 0) ++spin_.fifth;
            }
        } else if (gd->actID == Lib::kActBonusCoin && spin_.aliOpen) {
            spin_.aliPay += gd->lastWin;
        } else if (gd->actID == Lib::kActBigBonusEnd) {
            ++spin_.big;
            spin_.bigPay += gd->lastWin;
        }
    }

    Lib::EventBag::ListenerId id_{};
    RockSpin spin_;
};

struct RockFigures {
    RockTally ali, kasim, big, fifth; // games per paid spin
    RockTally aliPay, bigPay;         // per game, in the level's coin base (the average bet times the level)
};

double CoinBase(const StageScene_v2::StageSceneData& sd) {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return static_cast<double>(sd.AvgTotalBet()) * gd->usr.uInfo.lev;
}

void Count(RockFigures& out, const RockSpin& s, double base) {
    out.ali.Add(s.ali);
    out.kasim.Add(s.kasim);
    out.big.Add(s.big);
    out.fifth.Add(s.fifth);
    // A spin holds one game of each kind at most but for a big bonus after the game that filled the gauge.
    if (s.ali == 1) out.aliPay.Add(static_cast<double>(s.aliPay) / base);
    if (s.big == 1) out.bigPay.Add(static_cast<double>(s.bigPay) / base);
}

// A paid spin and the free spins it won are one round: its games are the round's. A round is counted when
// the next paid spin opens, unless it began in the first cycle.
class Rounds {
public:
    explicit Rounds(RockFigures& out) : out_(out) {}
    void Add(bool paid, const RockSpin& s, bool firstNow, double baseNow) {
        if (paid) {
            if (open_ && !first_) Count(out_, round_, base_);
            round_ = s;
            base_ = baseNow;
            first_ = firstNow;
            open_ = true;
        } else {
            round_.ali += s.ali, round_.kasim += s.kasim, round_.big += s.big, round_.fifth += s.fifth;
            round_.aliPay += s.aliPay, round_.bigPay += s.bigPay;
        }
    }

private:
    RockFigures& out_;
    RockSpin round_;
    double base_ = 0;
    bool first_ = true;
    bool open_ = false;
};

void PlayRockSession(RockFigures& out, const std::filesystem::path& home, std::int32_t seed) {
    const StageScene_v2::StageSessionOptions o = testing::PlayedSessionOptions(kRockStage, home, seed);
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return;
    RockActs heard;
    StageScene_v2::StageSceneData* hub = session.Hub();
    Rounds rounds(out);
    for (int k = 0; k < kSessionSpins; ++k) {
        const bool firstNow = hub->nStep >= 0;
        const double baseNow = CoinBase(*hub);
        auto r = session.Spin();
        EXPECT_TRUE(r) << "seed " << seed << ", spin " << k + 1 << ": " << r.error();
        if (!r) break;
        rounds.Add(r->kind == StageScene_v2::SpinReport::Kind::Normal, heard.Take(), firstNow, baseNow);
    }
}

// The played sample: sessions of new players on a few seeds, each in a home of its own.
RockFigures PlayedRockFigures(const std::filesystem::path& home) {
    RockFigures out;
    for (std::int32_t seed : kPlayedSeeds) PlayRockSession(out, home / std::to_string(seed), seed);
    return out;
}

RockFigures SimulatedRockFigures(const std::filesystem::path& home) {
    RockFigures out;
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 5;
    o.stage = kRockStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    RockActs heard;
    Rounds rounds(out);
    for (int k = 0; k < 2 * kSimSpins && out.ali.n < kSimSpins; ++k) {
        const bool firstNow = sim.Hub()->nStep >= 0;
        const double baseNow = CoinBase(*sim.Hub());
        auto r = sim.Spin();
        EXPECT_TRUE(r) << r.error();
        if (!r) break;
        rounds.Add(r->kind == SimSpin::Kind::Normal, heard.Take(), firstNow, baseNow);
    }
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

TEST(SimAgree, RockGamesComeAndPayAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simrocksagree"};
    const RockFigures played = PlayedRockFigures(scratch.path / "play");
    const RockFigures simulated = SimulatedRockFigures(scratch.path / "sim");
#ifdef TARVO_SIM_SANITIZED
    // So short a session is mostly a new player's first cycle, which is left out: it is played for its
    // faults, and compared only when enough spins counted.
    if (played.ali.n < kPlayedSpins / 2) GTEST_SKIP() << "most played spins fell in the first cycle";
#endif
    ASSERT_GE(played.ali.n, kPlayedSpins / 2);
    ASSERT_GE(simulated.ali.n, kSimSpins / 2);
    testing::ExpectAgrees("Ali games per paid spin", played.ali, simulated.ali, kRockSigmas);
    testing::ExpectAgrees("Kasim games per paid spin", played.kasim, simulated.kasim, kRockSigmas);
    testing::ExpectAgrees("big bonuses per paid spin", played.big, simulated.big, kRockSigmas);
    testing::ExpectAgrees("fifth lamps per paid spin", played.fifth, simulated.fifth, kRockSigmas);
    testing::ExpectAgrees("pay per Ali game, in coin bases", played.aliPay, simulated.aliPay, kRockSigmas);
    testing::ExpectAgrees("pay per big bonus, in coin bases", played.bigPay, simulated.bigPay, kRockSigmas);
    // Every kind of game came in the played sample, so each comparison holds something.
    EXPECT_GT(played.ali.Mean(), 0);
    EXPECT_GT(played.kasim.Mean(), 0);
    EXPECT_GT(played.big.Mean(), 0);
    EXPECT_GT(played.fifth.Mean(), 0);
    EXPECT_GT(played.aliPay.StdError(), 0);
}

// The player taps the next spin while a walk still goes on; a walk that ends while the next reels turn
// holds its game until they stop, and that stop's lamps walk nobody. In played sessions most games come
// so; were the player to wait for every walk, nearly none would, and the games would come more often.
TEST(SimAgree, RockWalksEndedWhileTheReelsTurnHoldTheirGamesToTheStop) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simrockswalks"};
    PrepareSim(scratch.path.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 7;
    o.stage = kRockStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    ASSERT_TRUE(entered) << entered.error();
    int held = 0;
    const auto id = Lib::EventBag::AddListening(Lib::EnumEvent::EvRgPl_Action, [&held] {
        const auto* plot = engine::Engine::Get().FindObjectOfType<StageScene_v2::Play::Plot_Common>();
        if (plot && plot->isBonus) ++held;
    });
    RockActs heard;
    int games = 0;
    for (int k = 0; k < 10000; ++k) {
        auto r = sim.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        const RockSpin s = heard.Take();
        games += s.ali + s.kasim + s.big;
    }
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvRgPl_Action, id);
    EXPECT_EQ(sim.Errors(), 0);
    ASSERT_GT(games, 50);
    EXPECT_GE(3 * held, games) << held << " stops with a game held, of " << games << " games";
}

} // namespace
} // namespace Tarvo::Sim
