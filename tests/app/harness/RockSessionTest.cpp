// The rocks sample stage played through whole sessions: Ali's lamps walk him to his rock while it slides
// open with him, the finished walk opens his jar game, whose bandits come out as many times as the in-app
// server's count says before the empty jar ends it, and the bandits go to his gauge. Every spin's coins
// are checked against its stake and its win. A session left mid-walk comes back with the rocks placed by
// their characters.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "engine/object/Engine.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage800/Plot800.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kRockStage = 800;
constexpr std::int32_t kAliSeed = 1; // Ali reaches his rock before the first free-spin run
// The scene's walks and rocks.
constexpr float kAliStart = -7, kAliEnd = -3, kAliRockStart = -2, kAliRockEnd = -3.5f;
constexpr float kKasimStart = 1, kKasimEnd = 5, kKasimRockStart = 6, kKasimRockEnd = 7.5f;

Json RockCustom(const std::string& plot) {
    const auto at = plot.find(", custom ");
    if (at == std::string::npos) return Json();
    return Lib::JsonText::ParseOrDiscarded(plot.substr(at + 9));
}

class RockSession : public SessionFixture {
protected:
    Play::Plot800* Rocks() { return session_->Engine().FindObjectOfType<Play::Plot800>(); }

    SpinReport SpinChecked(StageSession& s, std::int64_t& coins, int n) {
        auto r = s.Spin();
        EXPECT_TRUE(r) << "spin " << n << ": " << r.error();
        if (!r) return {};
        EXPECT_EQ(r->coins, coins - r->stake + r->win) << "spin " << n;
        coins = r->coins;
        return std::move(*r);
    }
};

// Where a rock stands for its character's place along the walk.
float RockFor(float mover, float start, float end, float rockStart, float rockEnd) {
    return rockStart + (rockEnd - rockStart) * (mover - start) / (end - start);
}

TEST_F(RockSession, AliAtHisRockCatchesTheServersCountOfBanditsIntoHisGauge) {
    StageSession& s = Start(kAliSeed, false, kRockStage);
    Play::Plot800* rocks = Rocks();
    ASSERT_NE(rocks, nullptr);
    // The scene and the stage's tuning reached the plot.
    ASSERT_TRUE(rocks->aliRock && rocks->kasimRock && rocks->ali && rocks->kasim);
    EXPECT_EQ(rocks->sesameCount.size(), 5u);
    EXPECT_EQ(rocks->kasimDataNormal.rock, kKasimRockEnd);
    EXPECT_EQ(rocks->bigSelPer, (std::vector<float>{0.05f, 0.08f, 0.12f, 0.15f, 0.2f, 1}));
    EXPECT_GE(s.Hub()->symbolCoins.size(), 1u); // the coin list, drawn from as coins land
    Bonus::BonusGame* aliGame = rocks->AliGame();
    ASSERT_NE(aliGame, nullptr);
    EXPECT_EQ(aliGame->gaugeMax, 10);

    std::int64_t coins = s.Coins();
    std::optional<SpinReport> bonus;
    int spins = 0;
    float aliRock = kAliRockStart;
    for (; spins < 400 && !bonus; ++spins) {
        SpinReport r = SpinChecked(s, coins, spins + 1);
        if (::testing::Test::HasFailure()) return;
        if (r.bonus) {
            bonus = std::move(r);
            break;
        }
        const Json custom = RockCustom(r.plot);
        ASSERT_TRUE(custom.is_object()) << r.plot;
        // The rock only opens as Ali comes, and never past its open position.
        const float x = custom["alirock"]["x"].get<float>();
        EXPECT_LE(x, aliRock + 1e-4f) << r.plot;
        EXPECT_GE(x, kAliRockEnd - 1e-4f) << r.plot;
        aliRock = x;
        const float k = custom["kasimrock"]["x"].get<float>();
        EXPECT_GE(k, kKasimRockStart - 1e-4f);
        EXPECT_LE(k, kKasimRockEnd + 1e-4f);
    }
    ASSERT_TRUE(bonus) << "Ali never reached his rock in " << spins << " spins";
    EXPECT_LT(aliRock, kAliRockStart) << "the rock opened along the walk";
    // The step money first, then the pick count; the game's win settled after both.
    const auto& acts = bonus->acts;
    const auto step = std::find(acts.begin(), acts.end(), Lib::kActBonusSelect);
    const auto count = std::find(acts.begin(), acts.end(), Lib::kActPlotPick);
    const auto paid = std::find(acts.begin(), acts.end(), Lib::kActBonusCoin);
    ASSERT_NE(step, acts.end());
    ASSERT_NE(count, acts.end());
    ASSERT_NE(paid, acts.end());
    EXPECT_LT(step, count);
    EXPECT_LT(count, paid);
    EXPECT_EQ(std::count(acts.begin(), acts.end(), Lib::kActPlotPick), 2) << "the count, then the bandits stored";
    // As many jars gave bandits as the server counted; the next one was the empty jar.
    const Json custom = RockCustom(bonus->plot);
    ASSERT_TRUE(custom.is_object()) << bonus->plot;
    const int picks = custom["aSelPick"].get<int>();
    ASSERT_EQ(bonus->bonus->levels.size(), 1u);
    const auto& reveals = bonus->bonus->levels[0].reveals;
    ASSERT_EQ(static_cast<int>(reveals.size()), picks + 1);
    for (int i = 0; i < picks; ++i) EXPECT_FALSE(reveals[static_cast<std::size_t>(i)].empty()) << i;
    EXPECT_TRUE(reveals.back().empty());
    EXPECT_GT(bonus->bonus->total, 0);
    EXPECT_GE(bonus->win, bonus->bonus->total);
    // The bandits are the gauge's, shown on the plot, and Ali starts his walk again.
    EXPECT_GE(custom["banditcount"].get<int>(), picks);
    EXPECT_EQ(custom["banditcount"].get<int>(), aliGame->gaugeLevel);
    EXPECT_EQ(rocks->banditCount, aliGame->gaugeLevel);
    EXPECT_TRUE(custom["alibonus"].get<bool>());
    engine::Transform* aliT = rocks->commonPlot->plotData[0].moveTrans.get();
    ASSERT_NE(aliT, nullptr);
    EXPECT_FLOAT_EQ(aliT->localPosition().x, kAliStart);
    // The rock rolls back to its start over the next second.
    SpinReport next = SpinChecked(s, coins, spins + 2);
    const Json after = RockCustom(next.plot);
    ASSERT_TRUE(after.is_object());
    EXPECT_LE(after["alirock"]["x"].get<float>(), kAliRockStart + 1e-4f);
    EXPECT_GT(after["alirock"]["x"].get<float>(), kAliRockEnd);
}

// The game that fills the gauge asks for the big bonus at its reset and leaves the rock open; the next
// Ali game is the big bonus, settled with act 15100, after which the gauge starts again from nothing.
// Kasim's games light his lamps on the way, one a game.
TEST_F(RockSession, AFullGaugeMakesTheNextAliGameTheBigBonusAndEmptiesIt) {
    constexpr std::int32_t kBigSeed = 6; // the gauge fills within the loop's spins
    StageSession& s = Start(kBigSeed, false, kRockStage);
    Play::Plot800* rocks = Rocks();
    ASSERT_NE(rocks, nullptr);
    std::int64_t coins = s.Coins();
    std::optional<SpinReport> filled, big;
    int lamps = 0, kasimGames = 0;
    for (int k = 0; k < 600 && !big; ++k) {
        SpinReport r = SpinChecked(s, coins, k + 1);
        if (::testing::Test::HasFailure()) return;
        const Json custom = RockCustom(r.plot);
        ASSERT_TRUE(custom.is_object()) << r.plot;
        if (r.bonus && !custom["alibonus"].get<bool>()) {
            ++kasimGames;
            EXPECT_EQ(custom["sesamecount"].get<int>(), lamps + 1) << "one lamp a game";
            // Before the fifth lamp the gold stays with the game: nothing is paid.
            EXPECT_EQ(r.bonus->total, 0);
            EXPECT_EQ(std::find(r.acts.begin(), r.acts.end(), Lib::kActBonusCoin), r.acts.end());
        }
        lamps = custom["sesamecount"].get<int>();
        const bool asked = std::find(r.acts.begin(), r.acts.end(), Lib::kActBigBonusSelect) != r.acts.end();
        if (r.bonus && asked && !filled) {
            filled = r;
            EXPECT_EQ(custom["banditcount"].get<int>(), 10);
            EXPECT_EQ(custom["bigbonus"].get<int>(), 1);
            EXPECT_LE(custom["alirock"]["x"].get<float>(), kAliRockEnd) << "the rock stays open";
            continue;
        }
        if (filled && r.bonus) {
            big = r;
            EXPECT_NE(std::find(r.acts.begin(), r.acts.end(), Lib::kActBigBonusEnd), r.acts.end());
            EXPECT_EQ(custom["banditcount"].get<int>(), 0) << "the big bonus empties the gauge";
            EXPECT_EQ(custom["bigbonus"].get<int>(), 0);
            EXPECT_GT(r.bonus->total, 0);
        }
    }
    ASSERT_TRUE(filled) << "the gauge never filled";
    ASSERT_TRUE(big) << "no big bonus after the full gauge";
    EXPECT_GE(kasimGames, 1);
}

// Kasim's game keeps its gold from game to game; the game that lights the fifth lamp pays all of it at
// once, and the lamps start again.
TEST_F(RockSession, TheFifthLampPaysAllTheGoldKasimKept) {
    StageSession& s = Start(6, false, kRockStage);
    Play::Plot800* rocks = Rocks();
    ASSERT_NE(rocks, nullptr);
    Bonus::BonusGame* kasimGame = rocks->KasimGame();
    ASSERT_NE(kasimGame, nullptr);
    std::int64_t coins = s.Coins();
    std::optional<SpinReport> paid;
    int games = 0;
    int kept = 0;
    for (int k = 0; k < 1500 && !paid; ++k) {
        SpinReport r = SpinChecked(s, coins, k + 1);
        if (::testing::Test::HasFailure()) return;
        const Json custom = RockCustom(r.plot);
        ASSERT_TRUE(custom.is_object()) << r.plot;
        if (!r.bonus || custom["alibonus"].get<bool>()) continue;
        ++games;
        if (std::find(r.acts.begin(), r.acts.end(), Lib::kActBonusCoin) != r.acts.end()) {
            paid = r;
            break;
        }
        EXPECT_GE(kasimGame->totalMoney, kept) << "the gold only grows until it is paid";
        kept = kasimGame->totalMoney;
    }
    ASSERT_TRUE(paid) << "no fifth lamp in " << games << " Kasim games";
    EXPECT_EQ(games, 5);
    EXPECT_GT(kept, 0);
    EXPECT_GT(paid->bonus->total, kept) << "the fifth game's gold joins what was kept";
    EXPECT_GE(paid->win, paid->bonus->total);
    EXPECT_EQ(RockCustom(paid->plot)["sesamecount"].get<int>(), 0) << "the lamps start again";
}

// Sessions that reached a Kasim game by a way the cycle once lost track of, and stood still after it. Each
// plays on past that game: every spin ends and the bar comes back, each Kasim game lights one lamp, and the
// game came as the case says.
enum class Way {
    // The walk finished on a free-spin run's last spin: the game plays in that spin's report, before any
    // paid spin.
    AfterARun,
    // The walk finished while a big win of the spin was being shown: the game pays nothing yet, and the bar
    // must come back without a count-up.
    DuringABigWin,
    // Both walks finish in the first spin with Ali's gauge one bandit short: Kasim's game and Ali's play,
    // Ali's fills the gauge, and the big bonus follows at once in the same game and is settled.
    BesideAliFillingHisGauge,
};

struct KasimWay {
    const char* name;
    std::int32_t seed;
    int spins;
    Way way;
};

class RockKasimWay : public RockSession, public ::testing::WithParamInterface<KasimWay> {};

// A listener for the length of a test.
class Heard {
public:
    template <class F>
    Heard(Lib::EnumEvent e, F&& fn) : e_(e), id_(Lib::EventBag::AddListening(e, std::forward<F>(fn))) {}
    ~Heard() { Lib::EventBag::RemoveListening(e_, id_); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;

private:
    Lib::EnumEvent e_;
    Lib::EventBag::ListenerId id_;
};

// Both walks a hair from their rocks with steps still to take on the next spin, and Ali's gauge one bandit
// short of full. No win is shown as a big one: Ali's game that fills the gauge ends as its count-up begins,
// as a small win does, and its big bonus comes straight after it.
void BothWalksAtTheirRocks(StageSession& s, Play::Plot800& rocks) {
    StageSceneData* hub = s.Hub();
    auto* coins = hub ? dynamic_cast<Play::CoinAni_Std*>(hub->coinAni.get()) : nullptr;
    ASSERT_NE(coins, nullptr);
    coins->winlevels = {1000000, 2000000, 3000000};
    Bonus::BonusGame* ali = rocks.AliGame();
    ASSERT_NE(ali, nullptr);
    const int full = ali->gaugePerObj * static_cast<int>(ali->gaugeImages.size());
    ali->gaugeLevel = rocks.banditCount = rocks.lastbanditCount = full - 1;
    for (Play::PlotData& row : rocks.commonPlot->plotData) {
        engine::Transform* t = row.moveTrans.get();
        ASSERT_NE(t, nullptr);
        engine::Vector3 p = t->localPosition();
        p.x = row.endPos - 0.01f;
        t->SetLocalPosition(p);
        row.socialCnt = 5;
    }
}

TEST_P(RockKasimWay, TheGameStartsOnceAndTheBarComesBack) {
    constexpr int kLamps = 5;
    const KasimWay& c = GetParam();
    StageSession& s = Start(c.seed, false, kRockStage);
    Play::Plot800* rocks = Rocks();
    ASSERT_NE(rocks, nullptr);
    if (c.way == Way::BesideAliFillingHisGauge) BothWalksAtTheirRocks(s, *rocks);
    if (::testing::Test::HasFatalFailure()) return;
    // Kasim's games told by his game being the one that starts, so a report that holds two games counts both.
    int kasimStarts = 0;
    const Heard heard(Lib::EnumEvent::Ev_StartBonus, [&] {
        if (const Bonus::BonusGame* k = rocks->KasimGame(); k && k->enabled()) ++kasimStarts;
    });
    std::int64_t coins = s.Coins();
    int lamps = 0, kasimGames = 0, seen = 0;
    for (int k = 0; k < c.spins; ++k) {
        const int before = kasimStarts;
        SpinReport r = SpinChecked(s, coins, k + 1);
        if (::testing::Test::HasFailure()) return;
        const Json custom = RockCustom(r.plot);
        ASSERT_TRUE(custom.is_object()) << r.plot;
        const int now = custom["sesamecount"].get<int>();
        const int games = kasimStarts - before;
        kasimGames += games;
        EXPECT_EQ(now, (lamps + games) % kLamps) << "spin " << k + 1 << ": one lamp a Kasim game, " << games;
        const bool kasim = games > 0;
        switch (c.way) {
        case Way::AfterARun:
            if (kasim && r.fsEnd) {
                ++seen;
                EXPECT_EQ(r.stake, 0) << "the game after the run is no paid spin's";
            }
            break;
        case Way::DuringABigWin:
            if (kasim && r.bonus && r.bonus->total == 0 && r.win > r.stake * 10) ++seen;
            break;
        case Way::BesideAliFillingHisGauge:
            if (custom["bigbonus"].get<int>() == 1) {
                // The big bonus opens by itself; the player looks at it a while before his first pick.
                s.Engine().RunFor(3.0);
                const Bonus::BonusGame* ali = rocks->AliGame();
                const Bonus::BigBonusLevel* big = ali->bigBonusLevel.get();
                ASSERT_NE(big, nullptr);
                EXPECT_TRUE(ali->enabled() && ali->gameObject()->activeInHierarchy() &&
                            big->gameObject()->activeInHierarchy())
                    << "spin " << k + 1 << ": the big bonus left the screen before a pick";
            }
            if (std::find(r.acts.begin(), r.acts.end(), Lib::kActBigBonusEnd) != r.acts.end()) {
                ++seen;
                EXPECT_EQ(custom["banditcount"].get<int>(), 0) << "the big bonus empties the gauge";
                EXPECT_EQ(custom["bigbonus"].get<int>(), 0);
            }
            break;
        }
        // A spin the player paid for never holds a Kasim game that came due as a run ended.
        if (kasim && r.stake > 0) EXPECT_FALSE(r.fsEnd);
        lamps = now;
    }
    EXPECT_GE(seen, 1) << "the session no longer reaches the way it is for";
    EXPECT_GE(kasimGames, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, RockKasimWay,
                         ::testing::Values(KasimWay{"WalkEndsOnARunsLastSpin", 13, 110, Way::AfterARun},
                                           KasimWay{"WalkEndsDuringABigWin", 14, 90, Way::DuringABigWin},
                                           KasimWay{"BothWalksEndAsAliFillsHisGauge", 1, 30,
                                                    Way::BesideAliFillingHisGauge}),
                         [](const ::testing::TestParamInfo<KasimWay>& i) { return std::string(i.param.name); });

TEST_F(RockSession, AStageLeftMidWalkComesBackWithTheRocksPlacedByTheirCharacters) {
    Json saved;
    float ali = 0, kasim = 0;
    {
        StageSession& s = Start(kAliSeed, false, kRockStage);
        std::int64_t coins = s.Coins();
        for (int k = 0; k < 20; ++k) {
            (void)SpinChecked(s, coins, k + 1);
            if (::testing::Test::HasFailure()) return;
        }
        Lib::EventBag::Invoke(Lib::EnumEvent::Ev_SaveStateNow);
        ASSERT_TRUE(Lib::KeepOnDevice(Lib::GlobalData::Instance()));
        Play::Plot800* rocks = Rocks();
        ASSERT_NE(rocks, nullptr);
        saved = rocks->Export();
        ali = rocks->commonPlot->plotData[0].moveTrans->localPosition().x;
        kasim = rocks->commonPlot->plotData[1].moveTrans->localPosition().x;
        ASSERT_GT(ali, kAliStart) << "Ali has walked";
        ASSERT_GT(kasim, kKasimStart) << "Kasim has walked";
    }
    session_.reset();
    StageSession& s = Start(kAliSeed, true, kRockStage);
    Play::Plot800* rocks = Rocks();
    ASSERT_NE(rocks, nullptr);
    ASSERT_TRUE(s.Engine().RunUntil(
        [&] { return rocks->commonPlot->plotData[0].moveTrans->localPosition().x != kAliStart; }, 600));
    EXPECT_NEAR(rocks->commonPlot->plotData[0].moveTrans->localPosition().x, ali, 1e-4f);
    EXPECT_NEAR(rocks->commonPlot->plotData[1].moveTrans->localPosition().x, kasim, 1e-4f);
    EXPECT_NEAR(rocks->aliRock->localPosition().x, RockFor(ali, kAliStart, kAliEnd, kAliRockStart, kAliRockEnd), 1e-3f);
    EXPECT_NEAR(rocks->kasimRock->localPosition().x,
                RockFor(kasim, kKasimStart, kKasimEnd, kKasimRockStart, kKasimRockEnd), 1e-3f);
    const Json back = rocks->Export();
    for (const char* key : {"banditcount", "sesamecount", "kasimmoney", "alibonus", "bigbonus", "aSelPick", "kFailCnt"})
        EXPECT_EQ(back[key], saved[key]) << key;
    EXPECT_TRUE(rocks->IsInitState() == false);
    // Play goes on from there.
    std::int64_t coins = s.Coins();
    (void)SpinChecked(s, coins, 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
