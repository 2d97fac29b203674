// The plot sample stage played through a whole session: the wolf and the pig walk on the spins' symbols,
// the wolf's catch starts the caught pig's pick game, the session taps its picks, and the game's total
// is settled and counted in with the spin it came with; every spin's coins are checked against its
// stake and win.

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "core/base/FlagWord.h"
#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "engine/base/Settings.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage100/Plot100.h"
#include "support/LocalGameWebServer.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

constexpr int kPlotStage = 100;
// The run's line of the chase: its level, pending bonus, spins, the wolf's and the pig's x, the script's part.
const std::regex kPlotLine(R"(level [0-3], bonus (yes|no), spins \d+, movers -?\d+\.\d\d -?\d+\.\d\d, )"
                           R"(custom \{"failcount":\d+,"bonusFailcount":\d+,"isRewind":(true|false)\})");
// A seed whose first cycle reaches the big bonus, with a catch on a spin that gave a respin on the way.
constexpr std::int32_t kCycleSeed = 3;
constexpr int kCycleRespinsAfterGames = 1;
constexpr std::int32_t kStretchSeed = 11; // a catch lands between two stretches

// "30,000" -> 30000.
std::int64_t Amount(const std::string& shown) {
    std::string digits;
    for (char c : shown)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

class PlotStageSession : public SessionFixture {
protected:
    Play::Plot_Common* Plot() { return session_->Engine().FindObjectOfType<Play::Plot_Common>(); }
    Play::Plot100* Chase() { return session_->Engine().FindObjectOfType<Play::Plot100>(); }
};

// The seeds pick the ways a chase goes: the pig escapes first and the wolf's next catch wins the game;
// a catch whose game is lost keeps the level; a catch whose spin pays a line win of its own as well.
struct ChaseCase {
    std::int32_t seed;
    bool escapesFirst; // the pig reaches its house before the catch
    bool won;          // the pick game finds the win that brings the next pig
    bool lineWinToo;   // the catch's spin pays a line win besides the game
};

class PlotStageChase : public PlotStageSession, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(PlotStageChase, ACatchPlaysThePigsPickGameAndEverySpinsCoinsAddUp) {
    const ChaseCase c = GetParam();
    StageSession& s = Start(c.seed, false, kPlotStage);
    ASSERT_NE(Plot(), nullptr);
    ASSERT_NE(Chase(), nullptr);
    std::int64_t coins = s.Coins();
    std::optional<SpinReport> caught;
    std::string lineBefore;
    bool escaped = false;
    int spins = 0;
    for (; spins < 400 && !caught; ++spins) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << spins + 1 << ": " << r.error();
        // The coins a spin leaves are the ones before it, less its stake, with its win (a pick game's
        // total is part of the win of the spin it came with).
        EXPECT_EQ(r->coins, coins - r->stake + r->win) << "spin " << spins + 1;
        coins = r->coins;
        ASSERT_FALSE(r->plot.empty()) << "a plot stage reports its plot after every spin";
        EXPECT_TRUE(std::regex_match(r->plot, kPlotLine)) << r->plot;
        escaped = escaped || r->plot.find("\"failcount\":1") != std::string::npos;
        if (r->bonus) caught = std::move(*r);
        else lineBefore = r->plot;
    }
    ASSERT_TRUE(caught) << "no catch within " << spins << " spins";
    EXPECT_EQ(escaped, c.escapesFirst);
    EXPECT_EQ(lineBefore.rfind("level 0, bonus no, ", 0), 0u) << lineBefore;

    // The batch is settled on the catch and again as the game starts, then the game asks for the money of
    // its step and settles what the picks found.
    const auto& acts = caught->acts;
    const auto at = [&](int act) { return std::find(acts.begin(), acts.end(), act) - acts.begin(); };
    const auto none = static_cast<std::ptrdiff_t>(acts.size());
    ASSERT_NE(at(Lib::kActBonusSelect), none);
    EXPECT_EQ(at(Lib::kActBigBonusSelect), none) << "not the big bonus's level";
    EXPECT_EQ(std::count(acts.begin(), acts.begin() + at(Lib::kActBonusSelect), Lib::kActSpinBatch), 2);
    EXPECT_GT(at(Lib::kActBonusCoin), at(Lib::kActBonusSelect));
    EXPECT_NE(at(Lib::kActBonusCoin), none);

    // The first pig of a new player's first cycle hides shares of that cycle's first pool (the stage's
    // plotFervo nTbm, 2000 at player level 1): two picks of the level's five shares.
    ASSERT_EQ(caught->bonus->levels.size(), 1u);
    const auto& reveals = caught->bonus->levels[0].reveals;
    ASSERT_EQ(reveals.size(), 2u);
    const std::set<std::int64_t> shares = {200, 300, 400, 500, 600};
    std::int64_t sum = 0;
    for (const std::string& shown : reveals) {
        EXPECT_TRUE(shares.count(Amount(shown))) << shown;
        sum += Amount(shown);
    }
    EXPECT_EQ(caught->bonus->total, sum);
    EXPECT_EQ(caught->bonus->levels[0].result, sum);
    EXPECT_EQ(caught->win > caught->bonus->total, c.lineWinToo) << caught->win;

    // A won game brings the next pig; a lost one keeps the level and counts the loss.
    EXPECT_EQ(caught->plot.rfind(c.won ? "level 1, " : "level 0, ", 0), 0u) << caught->plot;
    EXPECT_EQ(caught->plot.find(c.won ? "\"bonusFailcount\":0" : "\"bonusFailcount\":1") == std::string::npos, false)
        << caught->plot;
    EXPECT_EQ(Plot()->bonusLevel, c.won ? 1 : 0);

    // Play goes on: the level's start scene places the two again and the plot walks on.
    for (int k = 0; k < 12; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ(r->coins, coins - r->stake + r->win);
        coins = r->coins;
    }
    EXPECT_FALSE(Lib::HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_PlotStop));
    EXPECT_FALSE(Lib::HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_BonusGame));
    EXPECT_GT(Plot()->SpinCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlotStageChase,
                         ::testing::Values(ChaseCase{9, true, true, false}, ChaseCase{2, false, false, false},
                                           ChaseCase{5, false, true, true}));

// A whole cycle of the four pigs: each won game brings the next pig, the fourth's catch is the big
// bonus (its money and outcome decided in advance, act 15000, and settled with act 15100), after which
// the chase starts again with the first pig. A catch whose spin also gave a respin plays the respin
// after its game.
TEST_F(PlotStageSession, TheFourthPigsCatchIsTheBigBonusAndTheChaseStartsAgain) {
    StageSession& s = Start(kCycleSeed, false, kPlotStage);
    std::int64_t coins = s.Coins();
    int levelsSeen = 0, respinsAfterGames = 0;
    std::optional<SpinReport> big;
    bool respinDue = false;
    for (int k = 0; k < 3000 && !big; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        EXPECT_EQ(r->coins, coins - r->stake + r->win) << "spin " << k + 1;
        coins = r->coins;
        if (respinDue) {
            EXPECT_EQ(r->kind, SpinReport::Kind::Respin) << "spin " << k + 1;
            ++respinsAfterGames;
        }
        respinDue = r->bonus && r->respinNext;
        for (int level = levelsSeen + 1; level <= 3; ++level)
            if (r->plot.rfind("level " + std::to_string(level) + ", ", 0) == 0) levelsSeen = level;
        if (r->bonus && std::find(r->acts.begin(), r->acts.end(), Lib::kActBigBonusEnd) != r->acts.end())
            big = std::move(*r);
    }
    ASSERT_TRUE(big) << "no big bonus; levels seen " << levelsSeen;
    EXPECT_EQ(levelsSeen, 3);
    const auto& acts = big->acts;
    const auto select = std::find(acts.begin(), acts.end(), Lib::kActBigBonusSelect);
    const auto end = std::find(acts.begin(), acts.end(), Lib::kActBigBonusEnd);
    ASSERT_NE(select, acts.end());
    EXPECT_LT(select, end);
    EXPECT_EQ(std::find(acts.begin(), acts.end(), Lib::kActBonusSelect), acts.end()) << "the big bonus asks 15000";
    EXPECT_GT(big->bonus->total, 0);
    // Won or not, the big bonus ends the cycle: the first pig again.
    EXPECT_EQ(big->plot.rfind("level 0, ", 0), 0u) << big->plot;
    EXPECT_EQ(Plot()->bonusLevel, 0);
    EXPECT_GE(respinsAfterGames, kCycleRespinsAfterGames);
}

// Auto play in short stretches: the wolf walks on after a stretch's last spin, so catches also come
// while no spin runs; the session plays those games too, and the next spin reports them with its win.
TEST_F(PlotStageSession, CatchesBetweenAutoStretchesArePlayedAndPaidWithTheNextSpin) {
    StageSession& s = Start(kStretchSeed, false, kPlotStage);
    std::int64_t coins = s.Coins();
    int games = 0, reports = 0;
    for (int stretch = 0; stretch < 100; ++stretch) {
        auto played = s.Auto(4, [&](int, const SpinReport& r) {
            ++reports;
            EXPECT_EQ(r.coins, coins - r.stake + r.win) << "report " << reports;
            coins = r.coins;
            if (r.bonus) ++games;
        });
        ASSERT_TRUE(played) << "stretch " << stretch + 1 << ": " << played.error();
    }
    EXPECT_EQ(reports, 400);
    EXPECT_GE(games, 5);
    EXPECT_EQ(s.ActCounts().at(Lib::kActBonusSelect) + s.ActCounts().at(Lib::kActBigBonusSelect), games);
}

// A new player comes to the plot stage from the lobby: the stage opens with its tutorial overlay and
// the plot stopped; the player closes it, the tutorial is over for good and the chase begins.
class PlotStageFromLobby : public PlotStageSession {
protected:
    PlotStageFromLobby() { engine::Settings::Set("url_base", server_.BaseUrl()); }
    ~PlotStageFromLobby() override {
        session_.reset();
        engine::Settings::Clear("url_base");
    }
    testsupport::LocalGameWebServer server_{"al_en"};
};

TEST_F(PlotStageFromLobby, ANewPlayerClosesTheTutorialAndTheChaseBegins) {
    StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = home_.string();
    o.seed = 4;
    o.clockUtcMs = kDay;
    o.viaLobby = true;
    o.stage = kPlotStage;
    session_ = std::make_unique<StageSession>(o);
    auto entered = session_->Enter();
    ASSERT_TRUE(entered) << entered.error();
    const Play::Plot100* chase = Chase();
    ASSERT_NE(chase, nullptr);
    ASSERT_NE(chase->tutorial.get(), nullptr);
    EXPECT_FALSE(chase->tutorial->activeInHierarchy()) << "the session closed the overlay";
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    EXPECT_FALSE(gd->isTutorial);
    EXPECT_EQ(gd->usr.uLoc.tutorial, 0);
    // The level's start scene walks the pig in; then the plot counts its spins.
    for (int k = 0; k < 8; ++k) {
        auto r = session_->Spin();
        ASSERT_TRUE(r) << r.error();
    }
    EXPECT_FALSE(Lib::HasFlag(session_->Hub()->enumStageState, EnumStageSceneState::Es_PlotStop));
    EXPECT_GT(Plot()->SpinCount(), 0);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
