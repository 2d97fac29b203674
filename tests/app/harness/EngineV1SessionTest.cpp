// The engine-version-1 sample stages (400, the jackpot machine; 500, the multi-bonus machine) played
// through whole sessions as a player plays them: coins spin by spin, batches settled, records saved, and
// a free-spin run that a killed process left comes back where it stood.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "platform/storage/Preferences.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Kind = SpinReport::Kind;
using SS = Lib::EnumStageSceneState;

bool Has(const std::vector<int>& acts, int act) { return std::find(acts.begin(), acts.end(), act) != acts.end(); }

std::int64_t PaidBeside(const SpinReport& r) {
    std::int64_t paid = r.plotPaid;
    for (const CoinsPaid& p : r.paid) paid += p.coins;
    return paid;
}

class EngineV1Session : public testing::SessionFixture {
protected:
    void Fresh() {
        session_.reset();
        std::filesystem::remove_all(home_);
    }
    std::vector<SpinReport> SpinUntil(StageSession& s, const std::function<bool(const SpinReport&)>& done, int limit) {
        std::vector<SpinReport> out;
        for (int k = 0; k < limit; ++k) {
            auto r = s.Spin();
            EXPECT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
            if (!r) break;
            out.push_back(*r);
            if (done(*r)) return out;
        }
        ADD_FAILURE() << "no such spin within " << limit << " spins";
        return out;
    }
    nlohmann::json StoredState(int stage) {
        platform::Preferences prefs((home_ / "prefs.db").string());
        auto record = nlohmann::json::parse(prefs.GetString(Lib::UserStageData::PrefsKey(stage)), nullptr, false);
        if (record.is_discarded()) return {};
        return nlohmann::json::parse(record["rClass"][0].value("sState", std::string()), nullptr, false);
    }
};

// Each stage, a seeded session of its own: every spin's coins are the coins before less its stake plus
// its win and what it paid beside; the open batch is settled (act 11000) by ten paid spins at the latest;
// the stage record is saved after every spin; the same seed plays the same spins again.
TEST_F(EngineV1Session, EachStageIsPlayedSpinBySpinWithItsBatchesSettledAndItsRecordSaved) {
    struct Case {
        int stage;
        std::int32_t seed;
        int spins;
    };
    // Stage 500 for its spins before the first multi bonus of the seed.
    const Case cases[] = {{400, 7, 300}, {500, 7, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        std::vector<std::int64_t> first;
        for (int round = 0; round < 2; ++round) {
            Fresh();
            StageSession& s = Start(c.seed, false, c.stage);
            ASSERT_NE(s.HubV1(), nullptr);
            EXPECT_EQ(s.Hub(), nullptr) << "an engine-v1 stage has no engine-v2 hub";
            const std::int64_t start = s.Coins();
            EXPECT_EQ(start, 500000);
            std::int64_t coins = start;
            int paidSpins = 0, settlements = 0, counted = 0, sinceSettled = 0, longestUnsettled = 0;
            std::vector<std::int64_t> seen;
            for (int k = 1; k <= c.spins; ++k) {
                auto r = s.Spin();
                ASSERT_TRUE(r) << "spin " << k << ": " << r.error();
                EXPECT_EQ(r->coins, coins - r->stake + r->win + PaidBeside(*r)) << "spin " << k;
                EXPECT_GE(r->win, 0) << k;
                if (r->kind == Kind::Normal) {
                    EXPECT_GT(r->stake, 0) << k;
                    ++paidSpins;
                    ++sinceSettled;
                } else {
                    EXPECT_EQ(r->stake, 0) << k;
                }
                coins = r->coins;
                seen.push_back(r->coins);
                if (Has(r->acts, 11000) || Has(r->acts, 11100)) {
                    settlements += static_cast<int>(std::count(r->acts.begin(), r->acts.end(), 11000));
                    sinceSettled = 0;
                }
                longestUnsettled = std::max(longestUnsettled, sinceSettled);
                if (r->kind != Kind::Free) ++counted;
                const auto saved = nlohmann::json::parse(r->savedState, nullptr, false);
                ASSERT_TRUE(saved.is_object()) << "spin " << k << ": " << r->savedState;
            }
            EXPECT_EQ(s.Coins(), coins);
            EXPECT_GE(settlements, paidSpins / 10);
            EXPECT_LE(longestUnsettled, 10);
            EXPECT_LT(s.HubV1()->spinData.spinCnt, 10); // the open batch
            platform::Preferences& prefs = platform::Preferences::Current();
            EXPECT_TRUE(prefs.HasKey(Lib::User::PrefsKey(0)));
            EXPECT_TRUE(prefs.HasKey(Lib::UserStageData::PrefsKey(c.stage)));
            if (round == 0) first = seen;
            else EXPECT_EQ(seen, first) << "the same seed plays the same spins";
        }
    }
}

// Auto play from the bar's menu spins on its own on each stage, free spins included (they count), and
// stops with the last spin asked: every spin's coins add up and no further spin has paid a stake.
TEST_F(EngineV1Session, AutoPlayFromTheBarsMenuSpinsOnItsOwnOnEachStage) {
    const std::pair<int, int> cases[] = {{400, 60}, {500, 20}};
    for (const auto& [stage, spins] : cases) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Fresh();
        StageSession& s = Start(7, false, stage);
        ASSERT_NE(s.HubV1(), nullptr);
        const std::int64_t start = s.Coins();
        auto all = s.Auto(spins);
        ASSERT_TRUE(all) << all.error();
        ASSERT_EQ(all->size(), static_cast<std::size_t>(spins));
        std::int64_t coins = start;
        int paid = 0;
        for (const SpinReport& r : *all) {
            if (r.kind == Kind::Normal) {
                EXPECT_GT(r.stake, 0);
                ++paid;
            } else {
                EXPECT_EQ(r.stake, 0);
            }
            EXPECT_EQ(r.coins, coins - r.stake + r.win + PaidBeside(r));
            coins = r.coins;
        }
        EXPECT_GT(paid, 0);
        EXPECT_EQ(s.Coins(), coins);
        EXPECT_FALSE(Lib::HasFlag(s.HubV1()->stageSceneState, SS::Es_Auto));
    }
}

// Stage 500's multi bonus pays its prizes (the wheel's coins, the pick games, the lost retrigger game's
// coin) all at once as its result closes: the spin that closes it tells each prize as paid, they make the
// bonus's total, and every spin's coins add up, those of the wheel's free spins too.
TEST_F(EngineV1Session, AMultiBonusTellsEachPrizeAsPaidWhenItsResultCloses) {
    StageSession& s = Start(7, false, 500);
    std::int64_t coins = s.Coins();
    int ended = 0;
    for (int k = 1; k <= 400 && ended < 3; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k << ": " << r.error();
        EXPECT_EQ(r->coins, coins - r->stake + r->win + PaidBeside(*r)) << "spin " << k;
        coins = r->coins;
        if (!r->bonus || r->bonus->steps.empty() || r->bonus->steps.back() != "result") continue;
        ++ended;
        EXPECT_TRUE(r->bonus->paidAtEnd) << "spin " << k;
        std::int64_t prizes = 0;
        bool lastCoin = false;
        for (const CoinsPaid& p : r->paid) {
            if (!p.what.starts_with("multi bonus ")) continue;
            EXPECT_GT(p.coins, 0) << "spin " << k << ": " << p.what;
            prizes += p.coins;
            lastCoin = lastCoin || p.what == "multi bonus last coin";
        }
        EXPECT_EQ(prizes, r->bonus->total) << "spin " << k;
        EXPECT_TRUE(lastCoin) << "spin " << k << ": the lost retrigger game pays its coin";
    }
    EXPECT_EQ(ended, 3) << "three multi bonuses within 400 spins";
}

// A returning player on the same home comes back with the coins the last session closed on, and the
// stage record it saved.
TEST_F(EngineV1Session, AReturningPlayerComesBackWithTheCoinsItLeftWith) {
    StageSession& first = Start(11, false, 400);
    std::int64_t closed = first.Coins();
    for (int k = 0; k < 40; ++k) {
        auto r = first.Spin();
        ASSERT_TRUE(r) << r.error();
        closed = r->coins;
    }
    ASSERT_NE(closed, 500000) << "the session moved the coins";
    const auto left = nlohmann::json::parse(first.SavedState(), nullptr, false);
    ASSERT_TRUE(left.is_object()) << first.SavedState();
    ASSERT_TRUE(first.Leave());
    StageSession& again = Start(12, true, 400);
    EXPECT_EQ(again.EnteredCoins(), closed);
    EXPECT_EQ(again.Coins(), closed);
    const auto back = nlohmann::json::parse(again.SavedState(), nullptr, false);
    ASSERT_TRUE(back.is_object()) << again.SavedState();
    EXPECT_EQ(back.value("scnt", -1), left.value("scnt", 0));
    auto r = again.Spin();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->coins, closed - r->stake + r->win + PaidBeside(*r));
}

// A free-spin run is on the device from its start: a process killed three spins into it comes back into
// it with the coins its settled spins left, and plays it to its end paying each spin once.
TEST_F(EngineV1Session, AFreeSpinRunKilledPartWayComesBackWithNothingLostOrPaidTwice) {
    constexpr int kStage = 400;
    constexpr std::int32_t kSeed = 7;
    StageSession& first = Start(kSeed, false, kStage);
    const SpinReport trigger = SpinUntil(
                                   first, [](const SpinReport& r) { return r.fsWon > 0; }, 3000)
                                   .back();
    ASSERT_GT(trigger.fsWon, 3);
    std::int64_t wonBefore = 0, coinsBefore = trigger.coins;
    for (int k = 0; k < 3; ++k) {
        auto r = first.Spin();
        ASSERT_TRUE(r) << r.error();
        ASSERT_EQ(r->kind, Kind::Free);
        wonBefore += r->win;
        coinsBefore = r->coins;
    }
    // The spin in flight as the process dies is not kept: the run comes back before it.
    const auto stored = StoredState(kStage);
    ASSERT_TRUE(stored.is_object() && stored["fs"].is_object()) << stored.dump();
    const int left = stored["fs"]["cnt"];
    EXPECT_EQ(stored["fs"]["co"], wonBefore);
    // The file as the kill leaves it: the database and the write-ahead log that holds its latest saves.
    const std::filesystem::path kept = home_.string() + "-kept.db";
    std::filesystem::copy_file(home_ / "prefs.db", kept, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(home_ / "prefs.db-wal", kept.string() + "-wal",
                               std::filesystem::copy_options::overwrite_existing);
    session_.reset();
    std::filesystem::rename(kept, home_ / "prefs.db");
    std::filesystem::rename(kept.string() + "-wal", home_ / "prefs.db-wal");

    StageSession& s = Start(kSeed + 1, true, kStage);
    StageScene::StageSceneData& hub = *s.HubV1();
    EXPECT_EQ(s.Coins(), coinsBefore);
    EXPECT_TRUE(Lib::HasFlag(hub.stageSceneState, SS::Es_FS));
    EXPECT_EQ(hub.fsCnt, left);
    std::int64_t coins = coinsBefore, won = wonBefore;
    std::optional<FreeSpinResult> end;
    int played = 0;
    for (int k = 0; k < 200 && !end; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        ASSERT_EQ(r->kind, Kind::Free) << k;
        EXPECT_EQ(r->stake, 0);
        EXPECT_EQ(r->coins, coins + r->win + PaidBeside(*r)) << k;
        coins = r->coins;
        won += r->win;
        ++played;
        end = r->fsEnd;
    }
    ASSERT_TRUE(end);
    EXPECT_GE(played, left);
    EXPECT_EQ(end->total, won); // the spins before the kill and after it, each once
    const auto after = StoredState(kStage);
    EXPECT_TRUE(!after.is_object() || !after.contains("fs") || after["fs"].is_null()) << after.dump();
    platform::Preferences onDisk((home_ / "prefs.db").string());
    const auto user = Lib::User::Load(0, onDisk);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uInfo.coin, coins);
}

} // namespace
} // namespace Tarvo::StageScene_v2
