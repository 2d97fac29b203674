/*
 * Plays a stage through StageSession, by single spins and by auto play, and checks the reports it
 * hands back against the hub, the preferences, the log and the coins. The tests share the
 * fixture's session_ and home_: the records a session saves stay in the home folder, so a test
 * that needs a fresh player ends the old session first, then removes the folder, then starts the
 * next. Failures of Enter and Spin come back as values with an error text, which the tests assert
 * before they read any result. Further tests cover a broken data or home folder, a disk that
 * refuses saves, and the purchase interface that writes into the running stage.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/harness/SessionFixture.h"
#include "app/harness/StageSession.h"
#include "core/base/FlagWord.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/storage/Preferences.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/data/StageState.h"

namespace Tarvo::StageScene_v2 {
namespace {

class StageSessionTest : public testing::SessionFixture {};

// Keeps a ledger of its own beside the session's: each report must follow from the balance of the
// report before it, and the sums must explain the final balance. Coins that moved between two
// spins without a report would break the next equation.
TEST_F(StageSessionTest, AHundredSpinsPayStakesAndWinsSettleInBatchesAndSaveEverySpin) {
    StageSession& s = Start(7);
    ASSERT_NE(s.Hub(), nullptr);
    const std::int64_t start = s.Coins();
    EXPECT_EQ(start, 500000); // the game data's coins of a new player
    // The list is compared whole, so a second act before the first spin fails as well.
    EXPECT_EQ(s.Acts(), (std::vector<int>{10000}));

    std::int64_t coins = start, stakes = 0, wins = 0;
    int settlements = 0, winning = 0, counted = 0, paid = 0;
    for (int k = 1; k <= 100; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k << ": " << r.error();
        // 10 lines at the first bet; free spins and respins cost nothing.
        EXPECT_EQ(r->stake, r->kind == SpinReport::Kind::Normal ? 10 : 0) << k;
        EXPECT_GE(r->win, 0) << k;
        // With 500000 coins, a paid spin that wins 25 must report 500000 - 10 + 25 = 500015; a
        // free spin winning 25 would report 500025.
        EXPECT_EQ(r->coins, coins - r->stake + r->win) << "spin " << k;
        coins = r->coins;
        stakes += r->stake;
        wins += r->win;
        if (r->win > 0) ++winning;
        ASSERT_EQ(r->window.size(), 5u);
        for (const auto& reel : r->window) {
            ASSERT_EQ(reel.size(), 3u);
            for (int symbol : reel) EXPECT_TRUE(symbol >= 0 && symbol < 8) << "spin " << k << ": " << symbol;
        }
        // A spin that settles nothing has no acts and passes through here unchecked. The acts that
        // end a free-spin run are left out of the count, so the lower bound on settlements below
        // rests on the plain batches.
        for (int act : r->acts) {
            // A free-spin run ends in its own settlement.
            EXPECT_EQ(act, r->fsEnd ? 11100 : 11000) << "spin " << k;
            if (act == 11000) ++settlements;
        }
        // The stage record is saved after every spin, counting the spins outside free spins.
        if (r->kind != SpinReport::Kind::Free) ++counted;
        // Respins count in the saved record but cost nothing, so the paid spins need a count of
        // their own; counted may run ahead of paid.
        if (r->kind == SpinReport::Kind::Normal) ++paid;
        // With exceptions off, broken text gives a discarded value instead of a throw, and the
        // assertion can print the text that failed.
        const auto saved = nlohmann::json::parse(r->savedState, nullptr, false);
        ASSERT_FALSE(saved.is_discarded()) << "spin " << k << ": " << r->savedState;
        // The default of -1 can never equal the count, so a record without the field fails too.
        EXPECT_EQ(saved.value("scnt", -1), counted) << "spin " << k;
    }
    EXPECT_EQ(s.Coins(), start - stakes + wins);
    EXPECT_EQ(stakes, 10 * paid);
    EXPECT_GT(winning, 0);
    // A batch is settled by ten paid spins at the latest (and sooner after a big win or before free spins).
    EXPECT_GE(settlements, paid / 10);
    // The tenth paid spin closes a batch, so between spins an open one holds nine at most. By the
    // same rule 87 paid spins need at least 87 / 10 = 8 settlements.
    EXPECT_LT(s.Hub()->spinData.spinCnt, 10); // the open batch

    // The player and the stage record are in the preferences.
    platform::Preferences& prefs = platform::Preferences::Current();
    EXPECT_TRUE(prefs.HasKey(Lib::User::PrefsKey(0)));
    EXPECT_TRUE(prefs.HasKey(Lib::UserStageData::PrefsKey(1300)));
    EXPECT_NE(prefs.GetString(Lib::UserStageData::kStageListKey).find("1300"), std::string::npos);
}

// The second pass gives no state and is the control: it shows that the 13 comes from the text
// handed in and is not what a new stage starts with.
TEST_F(StageSessionTest, AGivenSavedStateIsTheOneTheStageOpensWith) {
    StageStateLevel level;
    level.tm = StageStateTime(kDay);
    level.uid = 1;
    level.zcu = 13;
    level.pre = static_cast<Lib::EnumStageSceneState>(268435456);
    level.cur = static_cast<Lib::EnumStageSceneState>(268566529);
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given);
        // The session goes before its folder does. Without the removal the second pass would open
        // on the records saved by the first pass's spin, and its expected 0 would prove nothing.
        session_.reset();
        std::filesystem::remove_all(home_);
        StageSessionOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = home_.string();
        o.clockUtcMs = kDay;
        if (given) o.savedState = StageStateText(level);
        session_ = std::make_unique<StageSession>(o);
        ASSERT_TRUE(session_->Enter());
        ASSERT_NE(session_->Hub(), nullptr);
        EXPECT_EQ(session_->Hub()->zeroCancelUsed, given ? 13u : 0u);
        EXPECT_TRUE(session_->Spin());
    }
}

// The home folder is emptied between the two runs because the records it keeps also shape the
// play; the seed alone would not make the runs equal.
TEST_F(StageSessionTest, TheSameSeedPlaysTheSameSpins) {
    std::vector<std::vector<std::vector<int>>> first;
    {
        StageSession& s = Start(11);
        for (int k = 0; k < 5; ++k) {
            auto r = s.Spin();
            ASSERT_TRUE(r) << r.error();
            first.push_back(r->window);
        }
    }
    // The inner block has ended, so no reference to the first session is left when it is destroyed
    // here; the windows were copied out.
    session_.reset();
    std::filesystem::remove_all(home_);
    StageSession& s = Start(11);
    for (int k = 0; k < 5; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ(r->window, first[static_cast<std::size_t>(k)]) << "spin " << k + 1;
    }
}

// Plays one seed twice, the second time handing each report back with a spoiled window. If the
// session reuses the storage, leftover rows or cells would show up as a difference from the
// undisturbed run.
TEST_F(StageSessionTest, AReportGivenBackLeavesNothingOfItsWindowInTheNext) {
    std::vector<std::vector<std::vector<int>>> plain;
    {
        StageSession& s = Start(11);
        for (int k = 0; k < 5; ++k) {
            auto r = s.Spin();
            ASSERT_TRUE(r) << r.error();
            plain.push_back(r->window);
        }
    }
    session_.reset();
    std::filesystem::remove_all(home_);
    StageSession& s = Start(11);
    // Given back larger, smaller, empty and with rows of other lengths than the stage's.
    const std::vector<std::vector<std::vector<int>>> doctored = {
        std::vector<std::vector<int>>(7, std::vector<int>(6, 99)),
        {{42}},
        {},
        {{1, 2, 3, 4, 5}, {}, {7}, {8, 9}, {10, 11, 12, 13}}};
    for (int k = 0; k < 5; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        EXPECT_EQ(r->window, plain[static_cast<std::size_t>(k)]) << "spin " << k + 1;
        // There are four doctored windows for five spins: the last spin just checks what the
        // fourth one left behind, and an index of 4 would run past the list.
        if (k == 4) break;
        r->window = doctored[static_cast<std::size_t>(k)];
        // The window is spoiled after its own check, so the effect shows on the next spin: after
        // spin 1 gives back 7 reels of 6 cells, spin 2 must still show the plain run's window. The
        // report is moved from here and must not be read again.
        s.GiveBack(std::move(*r));
    }
}

TEST_F(StageSessionTest, AutoPlayFromTheMenuSpinsOnItsOwn) {
    StageSession& s = Start(7);
    const std::int64_t start = s.Coins();
    auto all = s.Auto(8);
    ASSERT_TRUE(all) << all.error();
    // Exactly the number asked for: a run cut short or one spin too many both fail.
    ASSERT_EQ(all->size(), 8u);
    std::int64_t coins = start;
    for (const SpinReport& r : *all) {
        EXPECT_EQ(r.stake, r.kind == SpinReport::Kind::Normal ? 10 : 0);
        EXPECT_GE(r.win, 0);
        EXPECT_EQ(r.coins, coins - r.stake + r.win);
        coins = r.coins;
    }
    // Auto play stops with the last spin asked: no further spin has paid a stake.
    EXPECT_EQ(s.Coins(), coins);
    EXPECT_FALSE(Lib::HasFlag(s.Hub()->enumStageState, EnumStageSceneState::Es_Auto));
}

TEST_F(StageSessionTest, AMissingStageFileIsAnErrorNamingIt) {
    StageSessionOptions o;
    // The session is a local one on a data folder that was never created, so Enter has to fail at
    // the game data.
    o.dataDir = (home_ / "nowhere").string();
    o.homeDir = home_.string();
    StageSession s(o);
    auto entered = s.Enter();
    ASSERT_FALSE(entered);
    EXPECT_NE(entered.error().find("game_data.json"), std::string::npos) << entered.error();
}

TEST_F(StageSessionTest, AHomeFolderThatCannotBeMadeIsAnErrorNamingIt) {
    std::filesystem::create_directories(home_);
    // A regular file stands where a parent folder is needed, so the folder cannot be made whatever
    // rights the user running the test has. The temporary stream closes at the end of the
    // statement, so the file is there before Enter runs.
    std::ofstream(home_ / "file") << "in the way";
    StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = (home_ / "file" / "home").string();
    StageSession s(o);
    auto entered = s.Enter();
    ASSERT_FALSE(entered);
    EXPECT_NE(entered.error().find(o.homeDir), std::string::npos) << entered.error();
}

// The saved records carry the real date and time, unless the session is given its own clock.
TEST_F(StageSessionTest, SavesCarryTheRealTimeOrTheClockGiven) {
    // Plays one spin and returns the time in its saved state, or an empty text when the spin fails
    // or the state is no JSON object. It uses EXPECT because ASSERT returns without a value, which
    // a lambda returning a string does not allow.
    const auto savedTime = [](StageSession& s) {
        auto r = s.Spin();
        EXPECT_TRUE(r) << r.error();
        const auto state = nlohmann::json::parse(r ? r->savedState : std::string(), nullptr, false);
        return state.is_object() ? state.value("tm", std::string()) : std::string();
    };
    {
        // No clock is set in these options, so the session runs on the system's time.
        StageSessionOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = home_.string();
        StageSession s(o);
        ASSERT_TRUE(s.Enter());
        const auto nowMs = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                .count();
        };
        const std::int64_t before = nowMs();
        const std::string tm = savedTime(s);
        // From the real time on, moved by the virtual seconds of one spin.
        EXPECT_LE(StageStateTime(before), tm);
        // The times are compared as text, which follows time order because the format runs from
        // the year down. The minute on top leaves room for the virtual seconds; an empty text
        // would already fail the lower bound.
        EXPECT_LE(tm, StageStateTime(nowMs() + 60'000));
    }
    std::filesystem::remove_all(home_);
    StageSession& s = Start(7);
    // The first 13 characters end at the hour, so the virtual time a spin takes does not matter
    // here.
    EXPECT_EQ(savedTime(s).substr(0, 13), "2026-12-27T12");
}

// A full disk: the game tells that it cannot save and plays on; once there is room it saves again, and
// what it saves is the whole state of that moment.
TEST_F(StageSessionTest, AFailingSaveIsToldAndPlayGoesOnUntilItSavesAgain) {
    StageSession& s = Start(7);
    platform::Preferences& prefs = platform::Preferences::Current();
    // The player's record as it stood before the failures, to be compared with the file
    // afterwards.
    const std::string stored = prefs.GetString(Lib::User::PrefsKey(0));
    prefs.FailSavesForTest("database or disk is full");
    engine::LogCapture log;
    int told = 0;
    for (int k = 1; k <= 30; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << k << ": " << r.error();
        if (!r->saveFailure.empty()) ++told;
        if (!r->saveFailure.empty()) EXPECT_NE(r->saveFailure.find("disk is full"), std::string::npos);
    }
    EXPECT_GT(told, 0);                              // settled batches tried to save
    EXPECT_EQ(log.Count(engine::LogType::Error), 0); // nothing for the stage to stop on
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "disk is full"));
    EXPECT_TRUE(Lib::GlobalData::Instance()->maintenanceStage.empty()); // the stage was not closed
    {
        // A second Preferences on the same database reads what really reached the file, not what
        // the running one holds in memory.
        platform::Preferences onDisk((home_ / "prefs.db").string());
        EXPECT_EQ(onDisk.GetString(Lib::User::PrefsKey(0)), stored); // nothing half written
    }

    prefs.FailSavesForTest("");
    std::optional<SpinReport> saved;
    for (int k = 1; k <= 30 && !saved; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        // Stops at the first report without a failure. A further spin would move the coins away
        // from the balance compared with the stored player below.
        if (r->saveFailure.empty()) saved = *r;
    }
    ASSERT_TRUE(saved) << "no save worked again";
    platform::Preferences onDisk((home_ / "prefs.db").string());
    auto user = Lib::User::Load(0, onDisk);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uInfo.coin, saved->coins);
}

// The shipped data with the stage info replaced.
std::filesystem::path DataWithStageInfo(const std::filesystem::path& dir, const std::string& info) {
    // Builds the smallest data folder these cases need, for stage 100 alone, and returns the path
    // of the info file it wrote. The folder must be new: copy_file throws when the target already
    // exists.
    const std::filesystem::path shipped(TARVO_DEFAULT_DATA_DIR);
    std::filesystem::create_directories(dir / "bundles");
    std::filesystem::create_directories(dir / "stage_v2" / "100");
    std::filesystem::copy_file(shipped / "game_data.json", dir / "game_data.json");
    std::filesystem::copy_file(shipped / "bundles" / "stage_100.zip", dir / "bundles" / "stage_100.zip");
    std::ofstream(dir / "stage_v2" / "100" / "info.json", std::ios::binary) << info;
    return dir / "stage_v2" / "100" / "info.json";
}

TEST_F(StageSessionTest, AStageInfoTheStageCannotReadIsAnErrorNamingTheFileAndWhatIsWrong) {
    std::ifstream in(std::filesystem::path(TARVO_DEFAULT_DATA_DIR) / "stage_v2" / "100" / "info.json");
    // The extra parentheses round the first argument keep the line from being parsed as a function
    // declaration.
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable shipped file would leave an empty text, and the half-cut case would then
    // repeat the empty one.
    ASSERT_GT(shipped.size(), 100u);
    struct Case {
        std::string info;
        const char* why;
    };
    const Case cases[] = {
        {"", "the document is empty"},
        {shipped.substr(0, shipped.size() / 2), "not valid JSON"},
        {"[]", "the document is not a JSON object"},
        {R"({"sInfo": {}})", "no sData"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The number is raised here and used again for the home folder, so case 1 gets data1 and
        // home1 and no case meets the files of another.
        const auto info = DataWithStageInfo(home_ / ("data" + std::to_string(++n)), c.info);
        engine::LogCapture log;
        StageSessionOptions o;
        // Three steps up from stage_v2/100/info.json lead back to the data folder itself.
        o.dataDir = info.parent_path().parent_path().parent_path().string();
        o.homeDir = (home_ / ("home" + std::to_string(n))).string();
        auto s = std::make_unique<StageSession>(o);
        auto entered = s->Enter();
        ASSERT_FALSE(entered);
        // The whole text is compared, so the path, the stage and the reason must each appear once
        // and in this order; the log line is searched for the part after the path.
        EXPECT_EQ(entered.error(), info.string() + ": stage info of stage 100: " + c.why);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, std::string("stage info of stage 100: ") + c.why));
    }
}

// A purchase credited while the stage runs reaches the stage's boost state through the in-app server.
TEST_F(StageSessionTest, TheRunningStageIsWhatAPurchaseChanges) {
    StageSession& s = Start(3);
    // The cast gives null if the handler is of another class, and the assertion then ends the test
    // before the pointer is used.
    auto* server = dynamic_cast<Lib::LocalHandler*>(Lib::GlobalData::Instance()->networkHandler.get());
    ASSERT_NE(server, nullptr);
    Lib::IPurchaseStage* stage = server->purchaseStage.get();
    ASSERT_NE(stage, nullptr);
    // Values are written through the purchase interface and read from the hub, so they match only
    // if both reach the same state.
    stage->SetBoStCoin(123457);
    EXPECT_EQ(s.Hub()->udpAnalyticsData.boStCoin, 123457);
    stage->SetBoMulti(1.5f);
    EXPECT_FLOAT_EQ(s.Hub()->boMulti, 1.5f);
    // Compares addresses, not contents: the interface must hand out the hub's own table, since a
    // copy with equal values would miss later changes.
    EXPECT_EQ(&stage->boMultiTbl(), &s.Hub()->boMultiTbl);
}

} // namespace
} // namespace Tarvo::StageScene_v2
