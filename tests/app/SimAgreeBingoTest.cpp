// The simulator agrees with played sessions on the bingo sample: a few hundred of stage 700's cards
// played through a session by a player who lets each card come to rest before the next spin, and many more
// played headless by the simulator, pay the same coin lines per paid spin, deal their cards as often and
// open the big bonus as often, within the played sample's interval. A new player's first cycle runs on
// its own forced letters and funding and is left out of both.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage700/Plot700.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kBingoStage = 700;
#ifdef TARVO_SIM_SANITIZED
constexpr int kPlayedCards = 20;
constexpr int kSimCards = 200;
#else
constexpr int kPlayedCards = 300;
constexpr int kSimCards = 4000;
#endif
constexpr double kBingoSigmas = 4.0;

using BingoTally = testing::Tally;
using StageScene_v2::Play::Plot700;

struct BingoFigures {
    BingoTally coins; // coin lines per paid spin, in the level's coin base (the average bet times the level)
    BingoTally cards; // new cards dealt per paid spin
    BingoTally bonus; // big bonuses per paid spin
    int dealt = 0;
};

double CoinBase(const StageScene_v2::StageSceneData& sd) {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return static_cast<double>(sd.AvgTotalBet()) * gd->usr.uInfo.lev;
}

// The coins the card's coin lines credit, heard on the bus as the plot reports them.
class LineCoins {
public:
    LineCoins() {
        id_ = Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] {
            const Lib::GlobalData* gd = Lib::GlobalData::Instance();
            if (gd && gd->actID == Lib::kActPlotCollect && gd->ty == 0) sum_ += gd->stepA;
        });
    }
    ~LineCoins() { Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNet_Send, id_); }
    LineCoins(const LineCoins&) = delete;
    LineCoins& operator=(const LineCoins&) = delete;
    std::int64_t Take() { return std::exchange(sum_, 0); }

private:
    Lib::EventBag::ListenerId id_{};
    std::int64_t sum_ = 0;
};

// One paid spin's part of the figures: the coins since the last, whether a new card came, whether the
// spin opened the big bonus.
void Count(BingoFigures& out, const Plot700& card, std::vector<std::vector<int>>& board, double coins, bool bonus) {
    out.coins.Add(coins);
    const bool dealt = card.board != board;
    out.cards.Add(dealt ? 1 : 0);
    out.dealt += dealt ? 1 : 0;
    board = card.board;
    out.bonus.Add(bonus ? 1 : 0);
}

// The card rests: it takes marks, or it is cleared with the big bonus pending or already up (the stage
// opens it between spins; the next spin's tap plays it).
bool CardRests(const Plot700& card) {
    const auto* common = card.commonPlot.get();
    const bool bonus = common && !common->plotData.empty() &&
                       (common->isBonus || common->plotData[0].isBonus || common->plotData[0].bonusPlay);
    const bool pending = bonus && card.bonusCount == 0;
    return card.lineFinished && card.currentLine.empty() && (card.playPlot || pending);
}

BingoFigures PlayedBingoFigures(const std::filesystem::path& home) {
    BingoFigures out;
    const StageScene_v2::StageSessionOptions o = testing::PlayedSessionOptions(kBingoStage, home, 4);
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    const Plot700* card = session.Engine().FindObjectOfType<Plot700>();
    EXPECT_NE(card, nullptr);
    if (!card) return out;
    LineCoins heard;
    StageScene_v2::StageSceneData* hub = session.Hub();
    std::vector<std::vector<int>> board = card->board;
    for (int k = 0; k < 60 * kPlayedCards && out.dealt < kPlayedCards; ++k) {
        const bool first = hub->nStep >= 0;
        const double base = CoinBase(*hub);
        auto r = session.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        // The player lets the card's lines pay and a finished card make way for the next one.
        EXPECT_TRUE(session.Engine().RunUntil([&] { return CardRests(*card); }, 60 * 60)) << "spin " << k + 1;
        session.Engine().RunFrames(150);
        const double coins = static_cast<double>(heard.Take()) / base;
        if (first || r->kind != StageScene_v2::SpinReport::Kind::Normal) {
            board = card->board;
            continue;
        }
        Count(out, *card, board, coins, r->bonus.has_value());
    }
    return out;
}

BingoFigures SimulatedBingoFigures(const std::filesystem::path& home) {
    BingoFigures out;
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.seed = 4;
    o.stage = kBingoStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    const Plot700* card = engine::Engine::Get().FindObjectOfType<Plot700>();
    EXPECT_NE(card, nullptr);
    if (!card) return out;
    LineCoins heard;
    std::vector<std::vector<int>> board = card->board;
    for (int k = 0; k < 60 * kSimCards && out.dealt < kSimCards; ++k) {
        const bool first = sim.Hub()->nStep >= 0;
        const double base = CoinBase(*sim.Hub());
        auto r = sim.Spin();
        EXPECT_TRUE(r) << r.error();
        if (!r) break;
        const double coins = static_cast<double>(heard.Take()) / base;
        if (first || r->kind != SimSpin::Kind::Normal) {
            board = card->board;
            continue;
        }
        Count(out, *card, board, coins, r->bonus);
    }
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

TEST(SimAgree, BingoCardsPayAndComeAsInPlayedSessions) {
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simbingoagree"};
    const BingoFigures played = PlayedBingoFigures(scratch.path / "play");
    const BingoFigures simulated = SimulatedBingoFigures(scratch.path / "sim");
    ASSERT_GE(played.dealt, kPlayedCards);
    ASSERT_GE(simulated.dealt, kSimCards);
    testing::ExpectAgrees("coin lines per paid spin, in coin bases", played.coins, simulated.coins, kBingoSigmas);
    testing::ExpectAgrees("cards per paid spin", played.cards, simulated.cards, kBingoSigmas);
    testing::ExpectAgrees("big bonuses per paid spin", played.bonus, simulated.bonus, kBingoSigmas);
    EXPECT_GT(played.coins.StdError(), 0);
    EXPECT_GT(played.bonus.Mean(), 0);
}

} // namespace
} // namespace Tarvo::Sim
