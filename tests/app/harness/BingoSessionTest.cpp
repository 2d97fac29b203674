// The bingo sample stage played through whole sessions: the spins mark the card, its bingos pay coins
// on the device as they are drawn (act 16007), finished cards earn the letters of BONUS, and the fifth
// letter opens the big bonus game, whose picks the session taps; a new card follows. Every spin's coins
// are checked against its stake, its win and the coin lines it paid. A session left mid-card comes back
// with the same card, marks and bingos.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "core/base/FlagWord.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage700/Plot700.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kBingoStage = 700;
constexpr std::int32_t kBigSeed = 1; // a seed whose first letters come within the loop's spins

Json BingoCustom(const std::string& plot) {
    const auto at = plot.find(", custom ");
    if (at == std::string::npos) return Json();
    return Lib::JsonText::ParseOrDiscarded(plot.substr(at + 9));
}

class BingoSession : public SessionFixture {
protected:
    ~BingoSession() override { Hear(false); }

    // The stage entered, with an ear on the bus for the coins each coin line credits on the device, as
    // the plot reports them to the in-app server (the session's start sets the bus up afresh).
    StageSession& Begin(std::int32_t seed, bool returning) {
        Hear(false);
        StageSession& s = Start(seed, returning, kBingoStage);
        Hear(true);
        return s;
    }
    void Hear(bool on) {
        if (listening_) Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNet_Send, listener_);
        listening_ = on;
        if (!on) return;
        listener_ = Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] {
            const Lib::GlobalData* g = Lib::GlobalData::Instance();
            if (!g || g->actID != Lib::kActPlotCollect) return;
            if (g->ty == 0) lineCoins_ += g->stepA;
            else ++expLines_;
        });
    }

    Play::Plot700* Card() { return session_->Engine().FindObjectOfType<Play::Plot700>(); }

    // One spin; its coins are the ones before it, less its stake, with its win and the coin lines the
    // card paid meanwhile.
    SpinReport SpinChecked(StageSession& s, std::int64_t& coins, int n) {
        lineCoins_ = 0;
        auto r = s.Spin();
        EXPECT_TRUE(r) << "spin " << n << ": " << r.error();
        if (!r) return {};
        EXPECT_EQ(r->coins, coins - r->stake + r->win + lineCoins_) << "spin " << n;
        paid_ += lineCoins_;
        coins = r->coins;
        return std::move(*r);
    }

    Lib::EventBag::ListenerId listener_{};
    bool listening_ = false;
    std::int64_t lineCoins_ = 0, paid_ = 0;
    int expLines_ = 0;
};

TEST_F(BingoSession, FinishedCardsEarnTheLettersAndTheFifthOpensTheBigBonus) {
    StageSession& s = Begin(kBigSeed, false);
    Play::Plot700* card = Card();
    ASSERT_NE(card, nullptr);
    // The scene gives the card its pictures and the stage's tuning reached it.
    ASSERT_EQ(card->row, 5);
    EXPECT_EQ(card->maxBingoCount, 4);
    EXPECT_EQ(card->maxDiaCoin, 5);
    EXPECT_EQ(card->fsMulti, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 5}));
    ASSERT_TRUE(card->fsPay);
    EXPECT_EQ(card->fsPay->multiplier, card->fsMulti);
    ASSERT_TRUE(s.Hub()->imageDic.ContainsKey("5"));
    ASSERT_TRUE(s.Hub()->imageDic.ContainsKey("b"));

    std::int64_t coins = s.Coins();
    std::optional<SpinReport> big;
    int letters = 0, cards = 0, spins = 0;
    Json before;
    for (; spins < 3000 && !big; ++spins) {
        SpinReport r = SpinChecked(s, coins, spins + 1);
        if (::testing::Test::HasFailure()) return;
        const Json custom = BingoCustom(r.plot);
        ASSERT_TRUE(custom.is_object()) << r.plot;
        const int count = custom["bonuscount"].get<int>();
        // A finished card earns at most one letter; the fifth hands over to the big bonus.
        EXPECT_TRUE(count == letters || count == letters + 1 || (count == 0 && letters >= 4)) << r.plot;
        if (before.is_object() && custom["board"] != before["board"]) ++cards;
        letters = count;
        // Never more bingos counted than the card's lamps, however many lines one spin completed.
        EXPECT_LE(card->bingoCount, card->maxBingoCount);
        EXPECT_LE(custom["hitlines"].size(), static_cast<std::size_t>(card->LineCount()));
        if (r.bonus) big = std::move(r);
        before = custom;
    }
    ASSERT_TRUE(big) << "no big bonus within " << spins << " spins, " << cards << " cards";
    EXPECT_GE(cards, 5) << "five finished cards at least";
    EXPECT_GT(paid_, 0) << "coin lines paid on the way";
    EXPECT_GT(expLines_, 0) << "experience lines on the way";
    // The bonus asks the in-app server for its money and outcome first and settles the picks after.
    const auto& acts = big->acts;
    const auto select = std::find(acts.begin(), acts.end(), Lib::kActBigBonusSelect);
    const auto end = std::find(acts.begin(), acts.end(), Lib::kActBigBonusEnd);
    ASSERT_NE(select, acts.end());
    ASSERT_NE(end, acts.end());
    EXPECT_LT(select, end);
    EXPECT_GT(big->bonus->total, 0);
    EXPECT_GE(big->win, big->bonus->total);

    // After the bonus the letters start again on a new card, which goes live and takes marks.
    int marked = 0;
    for (int k = 0; k < 40; ++k) {
        SpinReport r = SpinChecked(s, coins, spins + k + 1);
        const Json custom = BingoCustom(r.plot);
        ASSERT_TRUE(custom.is_object()) << r.plot;
        EXPECT_LE(custom["bonuscount"].get<int>(), 1) << r.plot;
        marked = static_cast<int>(custom["hitcells"].size());
    }
    EXPECT_GT(marked, 0);
    EXPECT_FALSE(Lib::HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_BonusGame));
}

// What a window's lines pay in bets per line by the free-spin table: the first symbol of each line and as
// many of it as follow from the first reel (the stage has no wild).
std::int64_t LinePays(const StageSceneData& hub, const std::vector<std::vector<int>>& window) {
    const auto& table = hub.jsonRule_Pay.payFS ? hub.jsonRule_Pay.payFS->symbol : hub.jsonRule_Pay.payNS.symbol;
    std::int64_t sum = 0;
    for (const auto& line : hub.jsonRule_Line.lineNS) {
        const auto at = [&](std::size_t reel) {
            return window[reel][static_cast<std::size_t>(line.Item(static_cast<std::int32_t>(reel)))];
        };
        const int first = at(0);
        int count = 1;
        while (static_cast<std::size_t>(count) < window.size() && at(static_cast<std::size_t>(count)) == first) ++count;
        if (first >= 0 && static_cast<std::size_t>(first) < table.size())
            sum += table[static_cast<std::size_t>(first)].Item(count);
    }
    return sum;
}

// Free spins pay each spin by its step of the card's multiplier list: the k-th spin of a run its lines
// times the k-th multiplier, the last serving the spins past the list.
TEST_F(BingoSession, EachFreeSpinPaysItsLinesByItsStepOfTheMultiplierList) {
    StageSession& s = Begin(3, false);
    const Play::Plot700* card = Card();
    ASSERT_NE(card, nullptr);
    const std::vector<int> steps = card->fsMulti;
    ASSERT_EQ(steps, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 5}));
    std::int64_t coins = s.Coins();
    int runs = 0, paidSpins = 0;
    bool multiplied = false;
    for (int k = 0; k < 3000 && runs < 2; ++k) {
        SpinReport r = SpinChecked(s, coins, k + 1);
        if (::testing::Test::HasFailure()) return;
        if (r.kind != SpinReport::Kind::Free) continue;
        ASSERT_EQ(r.window.size(), 5u);
        const int spent = r.fsMax - r.fsLeft; // this spin's place in its run (the bar counts it as it starts)
        ASSERT_GE(spent, 1);
        const int m = steps[static_cast<std::size_t>(std::min(spent, static_cast<int>(steps.size())) - 1)];
        const auto perLine = static_cast<std::int64_t>(s.Hub()->betPerLine);
        const std::int64_t lines = LinePays(*s.Hub(), r.window) * perLine;
        EXPECT_EQ(r.win, lines * m) << "free spin " << spent << " of " << r.fsMax << ", lines " << lines;
        if (lines > 0) ++paidSpins;
        if (lines > 0 && m > 1) multiplied = true;
        if (r.fsEnd) ++runs;
    }
    ASSERT_GE(runs, 1) << "no free-spin run";
    EXPECT_GT(paidSpins, 0);
    EXPECT_TRUE(multiplied) << "no free spin paid past the first steps";
}

TEST_F(BingoSession, ACardLeftMidWayComesBackWithItsNumbersMarksAndBingos) {
    Json saved;
    int letters = 0;
    {
        StageSession& s = Begin(5, false);
        std::int64_t coins = s.Coins();
        // Spin until the card holds a bingo and is not finished, with a letter earned before it.
        for (int k = 0; k < 2000; ++k) {
            SpinReport r = SpinChecked(s, coins, k + 1);
            if (::testing::Test::HasFailure()) return;
            const Json custom = BingoCustom(r.plot);
            ASSERT_TRUE(custom.is_object()) << r.plot;
            if (custom["bonuscount"].get<int>() >= 1 && custom["hitlines"].size() >= 2 &&
                custom["hitlines"].size() < 4 && !custom["finishAction"].get<bool>() && !r.bonus) {
                saved = custom;
                break;
            }
        }
        ASSERT_TRUE(saved.is_object()) << "no card with two bingos and a letter";
        // The player leaves the stage (which saves its state and the player's records at once): what the
        // card holds now is what comes back.
        Lib::EventBag::Invoke(Lib::EnumEvent::Ev_SaveStateNow);
        ASSERT_TRUE(Lib::KeepOnDevice(Lib::GlobalData::Instance()));
        const Play::Plot700* card = Card();
        saved["board"] = card->board;
        saved["hitcells"] = card->hitCellIdxs;
        saved["hitlines"] = card->hitLineList;
        saved["failcount"] = card->failCount;
        letters = card->bonusCount;
        saved["getbonus"] = card->getBonus;
    }
    Hear(false);
    session_.reset();
    StageSession& s = Begin(5, true);
    Play::Plot700* card = Card();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(s.Engine().RunUntil([&] { return card->playPlot; }, 600));
    EXPECT_EQ(Json(card->board), saved["board"]);
    EXPECT_EQ(Json(card->hitCellIdxs), saved["hitcells"]);
    EXPECT_EQ(Json(card->hitLineList), saved["hitlines"]);
    EXPECT_EQ(card->bingoCount, static_cast<int>(saved["hitlines"].size()));
    EXPECT_EQ(card->bonusCount, letters);
    EXPECT_EQ(card->failCount, saved["failcount"].get<int>());
    // The marks, the strokes and the earned letters show again; the card's lines count their marks.
    for (int idx : card->hitCellIdxs) {
        EXPECT_TRUE(card->cells[static_cast<std::size_t>(idx)].isCheck) << idx;
        EXPECT_TRUE(card->circles[static_cast<std::size_t>(idx / 5)][static_cast<std::size_t>(idx % 5)]->activeSelf());
    }
    for (int id : card->hitLineList) EXPECT_TRUE(card->lines[static_cast<std::size_t>(id)].isComplete) << id;
    // A BONUS line already taken on this card has shown its letter too.
    EXPECT_EQ(card->getBonus, saved["getbonus"].get<bool>());
    const int shown = letters + (card->getBonus ? 1 : 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(card->bonusTitle[static_cast<std::size_t>(i)]->activeSelf(), i < shown) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(card->bingoCounts[static_cast<std::size_t>(i)]->activeSelf(),
                  i < static_cast<int>(saved["hitlines"].size()))
            << i;
    EXPECT_FALSE(Lib::HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_PlotStop));
    // Play goes on from there: marks only add to the restored ones on the same card.
    std::int64_t coins = s.Coins();
    SpinReport r = SpinChecked(s, coins, 1);
    const Json custom = BingoCustom(r.plot);
    ASSERT_TRUE(custom.is_object()) << r.plot;
    if (custom["board"] == saved["board"])
        for (const auto& idx : saved["hitcells"])
            EXPECT_NE(std::find(custom["hitcells"].begin(), custom["hitcells"].end(), idx), custom["hitcells"].end());
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
