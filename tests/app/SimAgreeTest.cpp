// The simulator agrees with played sessions: a few hundred multi bonuses of sample stage 1000 tapped
// through by a session, and many more played headless by the simulator on the same tuning, pay the same
// per bonus and bring the same prizes, within the played sample's interval. The stage's forced bonus is
// made to come every few spins in both, so the played sample is quick to gather.
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "SimTally.h"
#include "app/SimDriver.h"
#include "app/harness/StageSession.h"
#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/bonus/multi/MultiBonusMath.h"
#include "stage_v2/cycle/features/bonus/Bonus.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

constexpr int kStage = 1000;
constexpr int kPlayedBonuses = 300;
constexpr int kSimBonuses = 20000;
// How many standard errors of the played sample the simulator's mean may stand off.
constexpr double kSigmas = 4.0;

using testing::Tally;

// What one side saw: the pay of each bonus in coin bases, its wheel spins, and each kind's share of them;
// the pay of each jackpot game in coin bases and whether it found its top prize.
struct BonusFigures {
    Tally pay, spins;
    std::array<Tally, 5> share; // per wheel spin: 1 when it was of that kind
    Tally jackpotPay, jackpotTop;
    void AddJackpot(double payInBases, bool top) {
        jackpotPay.Add(payInBases);
        jackpotTop.Add(top ? 1.0 : 0.0);
    }
    void AddBonus(double payInBases, const std::array<int, 5>& kinds) {
        pay.Add(payInBases);
        int n = 0;
        for (int k : kinds) n += k;
        spins.Add(n);
        for (std::size_t i = 0; i < kinds.size(); ++i)
            for (int s = 0; s < n; ++s) share[i].Add(s < kinds[i] ? 1.0 : 0.0);
    }
};

// The shipped data with the stage's forced bonus due every two spins and never held back by its rate,
// and jackpots more often than the shipped wheel brings them, so that enough of them are played.
void WriteQuickBonusData(const std::filesystem::path& to) {
    std::filesystem::copy(TARVO_DEFAULT_DATA_DIR, to, std::filesystem::copy_options::recursive);
    const std::filesystem::path info = to / "stage_v2" / std::to_string(kStage) / "info.json";
    nlohmann::ordered_json doc;
    {
        std::ifstream in(info);
        doc = nlohmann::ordered_json::parse(in);
    }
    auto& fs = doc["sData"]["fs"];
    // One entry for every level row.
    const std::size_t rows = fs["forceFs"]["a"].size();
    fs["forceFs"]["a"] = std::vector<int>(rows, 2);
    fs["forceFsRange"]["a"] = std::vector<int>(rows, 0);
    fs["maxFsPer"]["a"] = std::vector<double>(rows, 1.0);
    doc["sData"]["bonus"]["wSelCnt"]["a"] = {4, 2, 4, 3, 1};
    std::ofstream(info) << doc.dump(1);
}

std::int32_t CoinBase(const StageScene_v2::StageSceneData& sd) {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    return StageScene_v2::Bonus::MultiCoinBase(
        sd.AvgTotalBet(), Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel));
}

// The kind of wheel spin a landed segment stands for.
int KindOf(const Lib::Wheel2& wheel) {
    const int slot = wheel.selectedSlot;
    if (slot < 0 || static_cast<std::size_t>(slot) >= wheel.slotTypes.size()) return -1;
    return static_cast<int>(wheel.slotTypes[static_cast<std::size_t>(slot)]);
}

BonusFigures PlayedFigures(const std::filesystem::path& data, const std::filesystem::path& home) {
    BonusFigures out;
    StageScene_v2::StageSessionOptions o;
    o.dataDir = data.string();
    o.homeDir = home.string();
    o.seed = 5;
    o.stage = kStage;
    o.clockUtcMs = engine::Clock::ToUnixMs(engine::DateTime{.year = 2026, .month = 12, .day = 27, .hour = 12});
    StageScene_v2::StageSession session(o);
    auto entered = session.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    StageScene_v2::StageSceneData* hub = session.Hub();
    auto* part = dynamic_cast<StageScene_v2::Play::Bonus*>(hub->bonus.get());
    auto* multi = part && part->bonusRoot ? part->bonusRoot->GetComponent<StageScene_v2::Bonus::MultiBonusController>()
                                          : nullptr;
    EXPECT_TRUE(multi) << "stage 1000 has no multi bonus";
    if (!multi) return out;
    // Each stop of the wheel, as the player saw it land; each jackpot game as it paid, and its top prize.
    std::array<int, 5> kinds{};
    std::vector<std::int64_t> jackpotPays;
    int tops = 0;
    const auto paid = Lib::EventBag::AddListening(Lib::EnumEvent::Ev_BonusCoinGet, [&jackpotPays, multi] {
        const StageScene_v2::Bonus::BonusGame* g = multi->selectedgame.get();
        if (multi->bonusState == StageScene_v2::Bonus::MultiBonusController::BonusState::BigBonus && g &&
            multi->bonusGames.size() > 2 && g == multi->bonusGames[2].get())
            jackpotPays.push_back(g->totalMoney);
    });
    const auto top = Lib::EventBag::AddListening(Lib::EnumEvent::EvMs_BigBonusWin, [&tops] { ++tops; });
    const auto stop = Lib::EventBag::AddListening(Lib::EnumEvent::Ev_EndWheel, [&kinds, multi] {
        const Lib::Wheel2* w = multi->wheel.get();
        const int k = w ? KindOf(*w) : -1;
        if (k >= 0 && static_cast<std::size_t>(k) < kinds.size()) ++kinds[static_cast<std::size_t>(k)];
    });
    for (int k = 0; k < 20 * kPlayedBonuses && out.pay.n < kPlayedBonuses; ++k) {
        const std::int32_t base = CoinBase(*hub);
        auto r = session.Spin();
        EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r) break;
        // A bonus whose wheel gave free spins goes on through them: it counts once its result closed.
        if (r->bonus && !r->bonus->steps.empty() && r->bonus->steps.back() == "result") {
            out.AddBonus(static_cast<double>(r->bonus->total) / base, kinds);
            kinds = {};
            // A bonus tells how many of its jackpot games found the top prize, not which: the share is the same.
            for (std::int64_t pay : jackpotPays) out.AddJackpot(static_cast<double>(pay) / base, tops-- > 0);
            jackpotPays.clear();
            tops = 0;
        }
    }
    Lib::EventBag::RemoveListening(Lib::EnumEvent::Ev_EndWheel, stop);
    Lib::EventBag::RemoveListening(Lib::EnumEvent::Ev_BonusCoinGet, paid);
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvMs_BigBonusWin, top);
    return out;
}

BonusFigures SimulatedFigures(const std::filesystem::path& data, const std::filesystem::path& home) {
    BonusFigures out;
    PrepareSim(home.string());
    SimOptions o;
    o.dataDir = data.string();
    o.seed = 5;
    o.stage = kStage;
    SimDriver sim(o);
    auto entered = sim.Enter();
    EXPECT_TRUE(entered) << entered.error();
    if (!entered) return out;
    for (int k = 0; k < 20 * kSimBonuses && out.pay.n < kSimBonuses; ++k) {
        const std::int32_t base = CoinBase(*sim.Hub());
        auto r = sim.Spin();
        EXPECT_TRUE(r) << r.error();
        if (!r) break;
        if (!r->bonus) continue;
        out.AddBonus(static_cast<double>(r->bonusWin) / base, r->prizes);
        int tops = r->jackpotTops;
        for (std::int64_t pay : r->jackpotPays) out.AddJackpot(static_cast<double>(pay) / base, tops-- > 0);
    }
    EXPECT_EQ(sim.Errors(), 0) << (sim.FirstErrors().empty() ? "" : sim.FirstErrors().front());
    return out;
}

TEST(SimAgree, MultiBonusPaysAndPrizesAsPlayedSessionsDo) {
#ifdef TARVO_SIM_SANITIZED
    // Minutes under a sanitizer, near the test's time limit; the multi bonus's sessions run there on their own.
    GTEST_SKIP() << "the agreement is measured in the plain build";
#endif
    engine::Log::SetEcho(false);
    testsupport::ScratchDir scratch{"tarvo-simagree"};
    const std::filesystem::path data = scratch.path / "data";
    WriteQuickBonusData(data);
    const BonusFigures played = PlayedFigures(data, scratch.path / "play");
    const BonusFigures simulated = SimulatedFigures(data, scratch.path / "sim");
    ASSERT_GE(played.pay.n, kPlayedBonuses);
    ASSERT_GE(simulated.pay.n, kSimBonuses);
    testing::ExpectAgrees("pay per bonus, in coin bases", played.pay, simulated.pay, kSigmas);
    testing::ExpectAgrees("wheel spins per bonus", played.spins, simulated.spins, kSigmas);
    static constexpr const char* kKinds[] = {"coins", "tickets", "jackpots", "pick games", "free spins"};
    for (std::size_t i = 0; i < played.share.size(); ++i)
        testing::ExpectAgrees(kKinds[i], played.share[i], simulated.share[i], kSigmas);
    // The jackpot game, with the big bonus's own steering and try count on both sides.
    ASSERT_GE(played.jackpotPay.n, 50);
    testing::ExpectAgrees("pay per jackpot, in coin bases", played.jackpotPay, simulated.jackpotPay, kSigmas);
    testing::ExpectAgrees("jackpots that found their top prize", played.jackpotTop, simulated.jackpotTop, kSigmas);
    EXPECT_GT(played.jackpotTop.Mean(), 0.0) << "the top prize is reachable";
    EXPECT_LT(played.jackpotTop.Mean(), 1.0) << "and not given every time";
    // The played pay is no constant that any mean would match.
    EXPECT_GT(played.pay.StdError(), 0);
}

} // namespace
} // namespace Tarvo::Sim
