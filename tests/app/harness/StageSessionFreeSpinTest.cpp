// The sample stage's free spins, retrigger and respin played through a whole session, and a free-spin
// run saved by a session that went away coming back in the next one.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "core/errors/ErrorCapture.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/text/UtilString.h"
#include "engine/object/GameObject.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/cycle/features/shared/PayEntry.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Kind = SpinReport::Kind;
using SS = EnumStageSceneState;

constexpr int kScatter = 6;
constexpr int kRespinSymbol = 7;
// Seed 273 brings 3 scatters on spin 28 and, later in the run, a retrigger of 4 scatters; seed 225
// a respin on spin 1.
constexpr std::int32_t kSeed = 273;
constexpr std::int32_t kRespinSeed = 225;

int Count(const SpinReport& r, int symbol) {
    int n = 0;
    for (const auto& reel : r.window) n += static_cast<int>(std::count(reel.begin(), reel.end(), symbol));
    return n;
}

bool Has(const std::vector<int>& acts, int act) { return std::find(acts.begin(), acts.end(), act) != acts.end(); }

class StageSessionFreeSpin : public testing::SessionFixture {
protected:
    // Spins until a report satisfies `done`; the reports up to it.
    std::vector<SpinReport> SpinUntil(StageSession& s, const std::function<bool(const SpinReport&)>& done,
                                      int limit = 80) {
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
    // The app goes to the background (its records go to the preferences) and is killed there.
    void PauseAndKill() {
        session_->Engine().SetPaused(true);
        session_.reset();
    }
    // The stage state saved in the home dir's preferences, as JSON.
    nlohmann::json StoredState() {
        platform::Preferences prefs((home_ / "prefs.db").string());
        auto record = nlohmann::json::parse(prefs.GetString(Lib::UserStageData::PrefsKey(1300)), nullptr, false);
        if (record.is_discarded()) return {};
        return nlohmann::json::parse(record["rClass"][0].value("sState", std::string()), nullptr, false);
    }
    void StoreState(const nlohmann::json& state) {
        platform::Preferences prefs((home_ / "prefs.db").string());
        auto record = nlohmann::json::parse(prefs.GetString(Lib::UserStageData::PrefsKey(1300)));
        record["rClass"][0]["sState"] = state.dump();
        prefs.SetString(Lib::UserStageData::PrefsKey(1300), record.dump());
        ASSERT_TRUE(prefs.Save());
    }
    Play::Engine_Std& Eng() { return *dynamic_cast<Play::Engine_Std*>(session_->Hub()->engine.get()); }
};

// The player leaves with a run under way: the run is played to its end first and every spin of it is
// handed out, numbered on, before the way out is taken (here the stage alone, which has no top bar).
TEST_F(StageSessionFreeSpin, LeavingWithARunUnderWayPlaysItOutAndHandsOutEverySpin) {
    StageSession& s = Start(kSeed);
    const auto upTo = SpinUntil(s, [](const SpinReport& r) { return r.kind == Kind::Free; });
    ASSERT_EQ(upTo.back().kind, Kind::Free);
    ASSERT_GT(upTo.back().fsLeft, 0) << "the run goes on after the last asked spin";
    std::vector<std::pair<int, SpinReport>> rest;
    auto left = s.BackToLobby([&](int k, const SpinReport& r) { rest.emplace_back(k, r); });
    ASSERT_FALSE(left) << "the stage alone has no top bar to leave by";
    EXPECT_NE(left.error().find("no top bar"), std::string::npos) << left.error();
    ASSERT_EQ(static_cast<int>(rest.size()), upTo.back().fsLeft + 8) << "the run's spins left, and its retrigger's 8";
    std::int64_t coins = upTo.back().coins;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        EXPECT_EQ(rest[i].first, static_cast<int>(i) + 1);
        EXPECT_EQ(rest[i].second.kind, Kind::Free) << "spin " << i + 1;
        EXPECT_EQ(rest[i].second.coins, coins + rest[i].second.win) << "spin " << i + 1;
        coins = rest[i].second.coins;
    }
    EXPECT_TRUE(rest.back().second.fsEnd) << "the run is played to its result";
    EXPECT_EQ(s.Coins(), coins);
    EXPECT_TRUE(s.UnderWay().empty()) << s.UnderWay();
}

TEST_F(StageSessionFreeSpin, ScattersStartARunThatARetriggerLengthensAndItsResultSettlesIt) {
    StageSession& s = Start(kSeed);
    StageSceneData& hub = *s.Hub();
    const auto trigger = SpinUntil(s, [](const SpinReport& r) { return r.fsWon > 0; }).back();
    ASSERT_GT(trigger.fsWon, 0);
    const int scatters = Count(trigger, kScatter);
    EXPECT_EQ(scatters, 3);
    EXPECT_EQ(trigger.kind, Kind::Normal);
    EXPECT_EQ(trigger.fsWon, Play::EntryFor(hub.jsonRule_Pay.payNS.scatter.pay, scatters)); // 8
    EXPECT_EQ(trigger.fsWon, 8);
    EXPECT_TRUE(Has(trigger.acts, 11000)); // the open batch is settled before free spins

    // The run: no stake, one spin off the count each time, wins credited spin by spin.
    std::int64_t coins = trigger.coins, won = 0;
    int left = trigger.fsWon, max = trigger.fsWon, retriggers = 0;
    std::optional<FreeSpinResult> end;
    for (int k = 0; k < 60 && !end; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        ASSERT_EQ(r->kind, Kind::Free) << "free spin " << k + 1;
        EXPECT_EQ(r->stake, 0);
        EXPECT_EQ(r->fsLeft, left - 1) << "free spin " << k + 1;
        EXPECT_EQ(r->fsMax, max);
        EXPECT_EQ(r->coins, coins + r->win);
        coins = r->coins;
        won += r->win;
        left = r->fsLeft;
        if (r->fsAdded > 0) {
            // The free-spin table pays the retrigger by its scatters.
            const int n = Count(*r, kScatter);
            EXPECT_GE(n, 3);
            EXPECT_EQ(r->fsAdded, Play::EntryFor(hub.jsonRule_Pay.PayFS().scatter.pay, n));
            left += r->fsAdded;
            max += r->fsAdded;
            ++retriggers;
        }
        end = r->fsEnd;
        if (end) EXPECT_TRUE(Has(r->acts, 11100));
    }
    ASSERT_TRUE(end);
    EXPECT_EQ(retriggers, 1);
    EXPECT_EQ(max, 16); // 8, and 8 more for 4 scatters
    EXPECT_EQ(left, 0);
    // The result: spins of the run, its total and "total / multiplier x multiplier = total".
    EXPECT_EQ(end->spins, max);
    EXPECT_EQ(end->total, won);
    EXPECT_GT(won, 0);
    EXPECT_EQ(end->amountText, "16");
    EXPECT_EQ(end->moneyText, Lib::UtilString::MoneyFormat(won));
    EXPECT_EQ(end->formulaText, Lib::UtilString::MoneyFormat(won) + " x 1.0 = " + Lib::UtilString::MoneyFormat(won));

    // Closed by itself: back in normal spins with the run's money cleared, the next spin paid.
    EXPECT_FALSE(hub.FSPopup->activeSelf());
    EXPECT_FALSE(Lib::HasFlag(hub.enumStageState, SS::Es_FS));
    EXPECT_EQ(hub.fsMax, 0);
    EXPECT_EQ(hub.fsTotalMoney, 0);
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_EQ(next->stake, 10);
    EXPECT_EQ(next->coins, coins - 10 + next->win);
}

TEST_F(StageSessionFreeSpin, TheRespinSymbolGivesOneFreeRespin) {
    StageSession& s = Start(kRespinSeed);
    auto first = s.Spin();
    ASSERT_TRUE(first) << first.error();
    EXPECT_TRUE(first->respinNext);
    EXPECT_GE(Count(*first, kRespinSymbol), 1);
    auto respin = s.Spin();
    ASSERT_TRUE(respin) << respin.error();
    EXPECT_FALSE(respin->tapped); // the stage starts it
    EXPECT_EQ(respin->kind, Kind::Respin);
    EXPECT_EQ(respin->stake, 0);
    EXPECT_EQ(respin->coins, first->coins + respin->win);
    EXPECT_FALSE(respin->respinNext);
    auto after = s.Spin();
    ASSERT_TRUE(after) << after.error();
    EXPECT_TRUE(after->tapped);
    EXPECT_EQ(after->kind, Kind::Normal);
    EXPECT_EQ(after->stake, 10);
}

// A run is on the device from its start and after each of its spins, in one save with the coins of that
// moment: a process killed anywhere in the run comes back where it was, with no coin lost or paid twice.
TEST_F(StageSessionFreeSpin, ARunIsOnTheDeviceFromItsStartAndAKilledProcessComesBackIntoIt) {
    StageSession& first = Start(kSeed);
    const SpinReport trigger = SpinUntil(first, [](const SpinReport& r) { return r.fsWon > 0; }).back();
    ASSERT_EQ(trigger.fsWon, 8);
    // Three free spins settle; a kill now leaves the file as it is.
    std::int64_t wonBefore = 0, coinsBefore = trigger.coins;
    for (int k = 0; k < 3; ++k) {
        auto r = first.Spin();
        ASSERT_TRUE(r) << r.error();
        wonBefore += r->win;
        coinsBefore = r->coins;
    }
    const auto saved = StoredState();
    ASSERT_TRUE(saved.is_object());
    ASSERT_TRUE(saved["fs"].is_object()) << saved.dump();
    EXPECT_EQ(saved["fs"]["cnt"], 5);
    EXPECT_EQ(saved["fs"]["max"], 8);
    EXPECT_EQ(saved["fs"]["co"], wonBefore);
    // The file as it is: the database and the write-ahead log that holds its latest saves.
    const std::filesystem::path kept = home_.string() + "-kept.db";
    std::filesystem::copy_file(home_ / "prefs.db", kept, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(home_ / "prefs.db-wal", kept.string() + "-wal",
                               std::filesystem::copy_options::overwrite_existing);
    session_.reset();
    std::filesystem::rename(kept, home_ / "prefs.db");
    std::filesystem::rename(kept.string() + "-wal", home_ / "prefs.db-wal");

    StageSession& s = Start(kSeed + 1, true);
    StageSceneData& hub = *s.Hub();
    EXPECT_EQ(s.Coins(), coinsBefore); // the settled spins, the run's first three with them
    EXPECT_TRUE(Lib::HasFlag(hub.enumStageState, SS::Es_FS));
    EXPECT_EQ(hub.fsCnt, 5);
    EXPECT_EQ(hub.fsTotalMoney, wonBefore);
    std::int64_t coins = coinsBefore, won = wonBefore;
    std::optional<FreeSpinResult> end;
    for (int k = 0; k < 40 && !end; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        ASSERT_EQ(r->kind, Kind::Free) << k;
        EXPECT_EQ(r->coins, coins + r->win);
        coins = r->coins;
        won += r->win;
        end = r->fsEnd;
    }
    ASSERT_TRUE(end);
    EXPECT_EQ(end->total, won);
    // Once it ended the device keeps its wins and no longer the run: a kill now does not play it again.
    const auto after = StoredState();
    EXPECT_TRUE(after["fs"].is_null()) << after.dump();
    platform::Preferences onDisk((home_ / "prefs.db").string());
    const auto user = Lib::User::Load(0, onDisk);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uInfo.coin, coins);
}

// A run that the player left with spins to go comes back as free spins where it stood.
TEST_F(StageSessionFreeSpin, ARunSavedWithSpinsLeftResumesInFreeSpins) {
    StageSession& first = Start(kSeed);
    const auto played = SpinUntil(first, [](const SpinReport& r) { return r.kind == Kind::Free && r.fsLeft == 5; });
    ASSERT_EQ(played.back().fsLeft, 5);
    // The next free spin is under way when the app goes; it was not counted yet.
    std::int64_t wonSoFar = 0;
    for (const SpinReport& r : played)
        if (r.kind == Kind::Free) wonSoFar += r.win;
    const std::int64_t coins = played.back().coins;
    PauseAndKill();
    const auto saved = StoredState();
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["fs"]["cnt"], 5);
    EXPECT_EQ(saved["fs"]["max"], 8);

    StageSession& s = Start(kSeed + 1, true);
    StageSceneData& hub = *s.Hub();
    EXPECT_EQ(s.Coins(), coins);
    EXPECT_TRUE(Lib::HasFlag(hub.enumStageState, SS::Es_FS));
    EXPECT_EQ(hub.fsCnt, 5);
    EXPECT_EQ(hub.fsMax, 8);
    EXPECT_EQ(hub.fsTotalMoney, wonSoFar);
    EXPECT_EQ(hub.payRule, &hub.jsonRule_Pay.PayFS());
    // The player sees the free-spin look and plays the spins left.
    EXPECT_TRUE(Eng().FSObject[0]->activeSelf());
    std::int64_t won = wonSoFar;
    std::optional<FreeSpinResult> end;
    int spins = 0;
    for (int k = 0; k < 40 && !end; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        ASSERT_EQ(r->kind, Kind::Free) << k;
        EXPECT_EQ(r->stake, 0);
        if (!r->fsEnd) EXPECT_FALSE(Eng().NSObject[0]->activeSelf());
        won += r->win;
        end = r->fsEnd;
        ++spins;
    }
    ASSERT_TRUE(end);
    EXPECT_GE(spins, 5);
    EXPECT_EQ(end->total, won); // the wins before the break count in the run's total
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_EQ(next->stake, 10);
}

// A run whose last free spin was played before the app went shows its result, then normal spins.
TEST_F(StageSessionFreeSpin, ARunSavedAfterItsLastSpinShowsTheResultThenNormalSpins) {
    StageSession& first = Start(kSeed);
    const auto played = SpinUntil(first, [](const SpinReport& r) { return r.kind == Kind::Free && r.fsLeft == 1; });
    std::int64_t won = 0;
    for (const SpinReport& r : played)
        if (r.kind == Kind::Free) won += r.win;
    // The last free spin runs; the app goes once it stopped, before the run is settled.
    StageSceneData* hub = first.Hub();
    ASSERT_TRUE(first.Engine().RunUntil(
        [&] {
            const auto state = nlohmann::json::parse(first.SavedState(), nullptr, false);
            return !Lib::HasFlag(hub->enumStageState, SS::Es_Spin) && state.is_object() && state["fs"].is_object() &&
                   state["fs"]["cnt"] == 0;
        },
        600));
    EXPECT_FALSE(Has(first.Acts(), 11100));
    const std::int64_t total = hub->fsTotalMoney;
    const std::int64_t coins = first.Coins();
    PauseAndKill();
    EXPECT_EQ(StoredState()["fs"]["cnt"], 0);

    Lib::testing::StandingErrorCapture errors;
    StageSession& s = Start(kSeed + 1, true);
    StageSceneData& h = *s.Hub();
    EXPECT_EQ(s.Coins(), coins);
    ASSERT_TRUE(s.Engine().RunUntil([&] { return h.FSPopup->activeSelf(); }, 60));
    // A run played out is no fault of the saved count: nothing is reported.
    for (const std::string& report : errors.reports())
        EXPECT_EQ(report.find("below zero"), std::string::npos) << report;
    EXPECT_EQ(h.fsCnt, 0);
    EXPECT_EQ(h.fsTotalMoney, total);
    EXPECT_GE(total, won);
    EXPECT_EQ(Eng().fsAmountResultText->text(), "16");
    EXPECT_EQ(Eng().fsResultMoneyText->text(), Lib::UtilString::MoneyFormat(total));
    EXPECT_EQ(h.payRule, &h.jsonRule_Pay.payNS);
    // The popup closes by itself; the next spin is a paid normal spin.
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_TRUE(next->tapped);
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_EQ(next->stake, 10);
    EXPECT_EQ(next->coins, coins - 10 + next->win);
    EXPECT_FALSE(Lib::HasFlag(h.enumStageState, SS::Es_FS));
    EXPECT_FALSE(h.FSPopup->activeSelf());
}

// A saved run comes back and its next free spin shows three scatters beside lines that pay: the retrigger
// is presented and counted before the next free spin starts, so the run plays on to its result (a spin
// started under the retrigger left its scatter presentation waiting for an end that never came).
TEST_F(StageSessionFreeSpin, ARetriggerWithALineWinInAResumedRunIsPlayedBeforeTheNextSpin) {
    StageSession& first = Start(kSeed);
    (void)SpinUntil(first, [](const SpinReport& r) { return r.kind == Kind::Free && r.fsLeft == 5; });
    PauseAndKill();
    ASSERT_EQ(StoredState()["fs"]["cnt"], 5);

    StageSession& s = Start(kSeed + 1, true);
    StageSceneData& hub = *s.Hub();
    ASSERT_TRUE(Lib::HasFlag(hub.enumStageState, SS::Es_FS));
    hub.maxFSPer.assign(hub.maxFSPer.size() + 1, 100.0f); // no trigger-rate limit turns the scatters away
    // Three scatters across the top row and three of symbol 5 on the middle line beside them: one line
    // pays, a win too small for a big-win show. Reel by reel, cells from the top; the first and last hidden.
    const StageSceneData::Grid g = {
        {0, 6, 5, 2, 0}, {0, 6, 5, 3, 0}, {0, 6, 5, 4, 0}, {0, 2, 0, 1, 0}, {0, 3, 1, 0, 0}};
    // The result of the spin under way was drawn as the stage came back: the forced one is the next.
    hub.SetNextResult(g);
    auto before = s.Spin();
    ASSERT_TRUE(before) << before.error();
    ASSERT_EQ(before->kind, Kind::Free);
    ASSERT_EQ(before->fsAdded, 0);
    auto retrigger = s.Spin();
    ASSERT_TRUE(retrigger) << retrigger.error();
    ASSERT_EQ(retrigger->kind, Kind::Free);
    ASSERT_EQ(Count(*retrigger, kScatter), 3) << "the forced window shows";
    EXPECT_GT(retrigger->win, 0);
    EXPECT_EQ(retrigger->fsAdded, Play::EntryFor(hub.jsonRule_Pay.PayFS().scatter.pay, 3));
    const int max = hub.fsMax;
    EXPECT_EQ(max, 8 + retrigger->fsAdded);
    EXPECT_EQ(retrigger->fsLeft, 3);
    std::optional<FreeSpinResult> end;
    for (int k = 0; k < 40 && !end; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "free spin " << k + 1 << " after the retrigger: " << r.error();
        ASSERT_EQ(r->kind, Kind::Free);
        end = r->fsEnd;
    }
    ASSERT_TRUE(end);
    EXPECT_GE(end->spins, max);
    // The same scatters in normal spins start the next run: nothing of the retrigger is left waiting.
    hub.SetNextResult(g);
    std::optional<SpinReport> start;
    for (int k = 0; k < 3 && !start; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "normal spin " << k + 1 << ": " << r.error();
        ASSERT_EQ(r->kind, Kind::Normal);
        if (r->fsWon > 0) start = *r;
    }
    ASSERT_TRUE(start) << "the scatters started no run";
    EXPECT_EQ(start->fsWon, 8);
    auto run = s.Spin();
    ASSERT_TRUE(run) << "the next run's first spin: " << run.error();
    EXPECT_EQ(run->kind, Kind::Free);
}

// A saved count below zero is no run to resume: the stage opens in normal spins.
TEST_F(StageSessionFreeSpin, ARunSavedWithACountBelowZeroOpensInNormalSpins) {
    StageSession& first = Start(kSeed);
    (void)SpinUntil(first, [](const SpinReport& r) { return r.kind == Kind::Free && r.fsLeft == 5; });
    const std::int64_t coins = first.Coins();
    PauseAndKill();
    auto state = StoredState();
    state["fs"]["cnt"] = -1;
    const std::int64_t total = state["fs"]["co"];
    StoreState(state);

    Lib::testing::StandingErrorCapture errors;
    StageSession& s = Start(kSeed + 1, true);
    StageSceneData& h = *s.Hub();
    EXPECT_EQ(s.Coins(), coins);
    // No free spin is played on it: the run ends with the result of what it had won.
    ASSERT_TRUE(s.Engine().RunUntil([&] { return h.FSPopup->activeSelf(); }, 60));
    EXPECT_EQ(Eng().fsResultMoneyText->text(), Lib::UtilString::MoneyFormat(total));
    const auto reports = errors.reports();
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const std::string& t) {
        return t.find("saved count -1 is below zero") != std::string::npos;
    }));
    auto next = s.Spin();
    ASSERT_TRUE(next) << next.error();
    EXPECT_TRUE(next->tapped);
    EXPECT_EQ(next->kind, Kind::Normal);
    EXPECT_EQ(next->stake, 10);
    EXPECT_FALSE(Lib::HasFlag(h.enumStageState, SS::Es_FS));
}

} // namespace
} // namespace Tarvo::StageScene_v2
