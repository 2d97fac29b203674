// `tarvo play` as the player runs it: a child process on a home folder of its own, killed (SIGKILL) at
// moments of a free-spin run and entered again on the same folder.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "platform/storage/Preferences.h"
#include "support/ExeChild.h"
#include "support/ScratchDir.h"
#include "web_server/RecordStore.h"

namespace {

namespace fs = std::filesystem;

// The day of the year on this machine's clock: the daily rewards turn over with it.
int LocalYearDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday;
}

// Seed 273 brings three scatters on spin 28: a run of 8 free spins that a retrigger makes 16.
constexpr int kSeed = 273;
constexpr int kSpins = 60;

// One line of a spin as the command prints it.
struct SpinLine {
    int n = 0;
    bool free = false;
    int k = 0, of = 0; // free spin k of `of`
    std::int64_t stake = 0, win = 0, coins = 0;
};

std::optional<SpinLine> ParseSpin(const std::string& line) {
    static const std::regex re(
        R"(^spin (\d+): (free spin (\d+) of (\d+), |respin, )?stake (-?\d+), win (-?\d+), coins (-?\d+), frames \d+$)");
    std::smatch m;
    if (!std::regex_match(line, m, re)) return std::nullopt;
    SpinLine s;
    s.n = std::stoi(m[1]);
    s.free = m[3].matched;
    if (s.free) {
        s.k = std::stoi(m[3]);
        s.of = std::stoi(m[4]);
    }
    s.stake = std::stoll(m[5]);
    s.win = std::stoll(m[6]);
    s.coins = std::stoll(m[7]);
    return s;
}

// A `tarvo play` child with its standard output on a pipe and its standard error in a file.
class Child : public testsupport::ExeChild {
public:
    // `env`: settings of this run, as NAME=value.
    Child(const fs::path& home, const std::vector<std::string>& args, const fs::path& errFile = {},
          const std::vector<std::string>& env = {})
        : Child(Made{}, home, args, errFile.empty() ? home.string() + ".stderr" : errFile.string(), env) {}

    void Kill() { Signal(SIGKILL); }
    std::string Err() const {
        std::ifstream in(errPath_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    struct Made {};
    Child(Made, const fs::path& home, const std::vector<std::string>& args, std::string errPath,
          const std::vector<std::string>& env)
        : ExeChild(TARVO_EXE, PlayArgs(args), home, {.errFile = errPath, .env = env, .smallPipe = true}),
          errPath_(std::move(errPath)) {}
    static std::vector<std::string> PlayArgs(const std::vector<std::string>& args) {
        std::vector<std::string> all{"play"};
        all.insert(all.end(), args.begin(), args.end());
        return all;
    }

    std::string errPath_;
};

struct Stored {
    std::int64_t coins = 0;
    nlohmann::json fs; // the saved free-spin state, null when none
};

Stored ReadStored(const fs::path& home) {
    platform::Preferences prefs((home / "prefs.db").string());
    Stored s;
    if (auto user = Tarvo::Lib::User::Load(0, prefs)) s.coins = user->uInfo.coin;
    const auto record = nlohmann::json::parse(prefs.GetString(Tarvo::Lib::UserStageData::PrefsKey(1300)), nullptr,
                                              false);
    if (record.is_object()) {
        const auto state = nlohmann::json::parse(record["rClass"][0].value("sState", std::string()), nullptr, false);
        if (state.is_object() && state.contains("fs")) s.fs = state["fs"];
    }
    return s;
}

class PlayCommand : public ::testing::Test {
protected:
    testsupport::ScratchDir scratch_{"tarvo-play"};
};

// The whole run without a kill, as the reference of what each spin pays.
struct Reference {
    std::int64_t start = 0;
    std::vector<SpinLine> spins;
    std::size_t trigger = 0; // index of the spin whose scatters start the run
};

Reference PlayThrough(const fs::path& home) {
    Reference ref;
    Child child(
        home, {"--stage-only", "--stage", "1300", "--seed", std::to_string(kSeed), "--spins", std::to_string(kSpins)});
    for (const std::string& line : child.Rest()) {
        if (line.starts_with("stage 1300 entered: coins ")) ref.start = std::stoll(line.substr(26));
        if (auto s = ParseSpin(line)) ref.spins.push_back(*s);
    }
    EXPECT_EQ(child.Wait(), 0) << child.Err();
    for (std::size_t i = 0; i + 1 < ref.spins.size(); ++i)
        if (!ref.spins[i].free && ref.spins[i + 1].free) {
            ref.trigger = i;
            break;
        }
    return ref;
}

TEST_F(PlayCommand, AFreeSpinRunKilledAtAnyMomentComesBackWithNoCoinLostOrPaidTwice) {
    const Reference ref = PlayThrough(scratch_.path / "reference");
    ASSERT_EQ(ref.spins.size(), static_cast<std::size_t>(kSpins));
    ASSERT_GT(ref.trigger, 0u);
    const std::size_t runEnd = [&] {
        std::size_t i = ref.trigger + 1;
        while (i + 1 < ref.spins.size() && ref.spins[i + 1].free) ++i;
        return i;
    }();
    ASSERT_GE(runEnd, ref.trigger + 8);
    // Each spin's line keeps the coins whole: before + win - stake.
    std::int64_t coins = ref.start;
    for (const SpinLine& s : ref.spins) {
        EXPECT_EQ(s.coins, coins - s.stake + s.win) << "spin " << s.n;
        coins = s.coins;
    }
    // After spin i the run has this many spins left and has won this much.
    const auto leftAfter = [&](std::size_t i) { return ref.spins[i + 1].of - ref.spins[i + 1].k + 1; };
    const auto wonAfter = [&](std::size_t i) {
        std::int64_t won = 0;
        for (std::size_t j = ref.trigger + 1; j <= i; ++j) won += ref.spins[j].win;
        return won;
    };

    // Kills as the line of the spin `after` spins into the run shows, `delayUs` later.
    struct Moment {
        std::size_t after;
        int delayUs;
    };
    const Moment moments[] = {{0, 0}, {1, 300}, {3, 0}, {6, 1500}, {9, 0}, {12, 700}, {runEnd - ref.trigger - 1, 0}};
    for (const Moment& m : moments) {
        SCOPED_TRACE("killed " + std::to_string(m.after) + " spins into the run, " + std::to_string(m.delayUs) +
                     " us after its line");
        // The run may get a few spins past the line before the kill lands (a loaded machine); a kill that
        // came after the run's end tried nothing, so the moment is tried again.
        fs::path home;
        Stored kept;
        for (int attempt = 0; attempt < 5 && !kept.fs.is_object(); ++attempt) {
            home = scratch_.path / ("kill-" + std::to_string(m.after) + "-" + std::to_string(attempt));
            std::size_t seen = 0; // spins whose lines came out
            Child child(home, {"--stage-only", "--stage", "1300", "--seed", std::to_string(kSeed), "--spins",
                               std::to_string(kSpins)});
            while (auto line = child.Line()) {
                if (ParseSpin(*line)) ++seen;
                if (seen == ref.trigger + 1 + m.after) break;
            }
            ASSERT_EQ(seen, ref.trigger + 1 + m.after);
            if (m.delayUs > 0) ::usleep(static_cast<useconds_t>(m.delayUs));
            child.Kill();
            const int status = child.Wait();
            ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill";
            kept = ReadStored(home);
        }
        // What the device kept is the state after one settled spin of the run or before it: never the
        // state before the spin that started the run.
        ASSERT_TRUE(kept.fs.is_object()) << "no free-spin run was saved";
        std::optional<std::size_t> at;
        for (std::size_t i = ref.trigger; i < runEnd && !at; ++i) {
            if (kept.coins == ref.spins[i].coins && kept.fs["cnt"] == leftAfter(i) && kept.fs["co"] == wonAfter(i))
                at = i;
        }
        ASSERT_TRUE(at) << "kept coins " << kept.coins << ", run " << kept.fs.dump();

        // Entered again: the run goes on from there, and every coin after it comes from its spins.
        Child again(home, {"--stage-only", "--stage", "1300", "--seed", "9", "--spins", "20"});
        std::optional<std::int64_t> entered;
        std::vector<SpinLine> resumed;
        std::optional<std::int64_t> runTotal;
        std::int64_t won = wonAfter(*at); // the run's wins as the resumed run counts them
        for (const std::string& line : again.Rest()) {
            if (line.starts_with("stage 1300 entered: coins ")) entered = std::stoll(line.substr(26));
            if (auto s = ParseSpin(line)) {
                resumed.push_back(*s);
                if (s->free && !runTotal) won += s->win;
            }
            static const std::regex end(R"(^  free spins end: \d+ spins won (\d+) .*)");
            std::smatch e;
            if (std::regex_match(line, e, end) && !runTotal) runTotal = std::stoll(e[1]);
        }
        ASSERT_EQ(again.Wait(), 0) << again.Err();
        ASSERT_TRUE(entered);
        EXPECT_EQ(*entered, kept.coins);
        ASSERT_FALSE(resumed.empty());
        EXPECT_TRUE(resumed[0].free);
        EXPECT_EQ(resumed[0].of - resumed[0].k + 1, leftAfter(*at));
        std::int64_t c = kept.coins;
        for (const SpinLine& s : resumed) {
            EXPECT_EQ(s.coins, c - s.stake + s.win) << "spin " << s.n;
            c = s.coins;
        }
        ASSERT_TRUE(runTotal) << "the resumed run did not end within 20 spins";
        EXPECT_EQ(*runTotal, won); // the wins before the kill and after it, each once
    }
}

// The terminal shows the game: the log lines go to the log file in the home folder, warnings and errors
// also to standard error, and the game starts with its error handler.
TEST_F(PlayCommand, TheTerminalShowsTheGameAndTheLogGoesToTheHomeFolder) {
    const fs::path home = scratch_.path / "home";
    Child child(home, {"--spins", "3"});
    const auto lines = child.Rest();
    ASSERT_EQ(child.Wait(), 0) << child.Err();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().starts_with("lobby: coins ")) << lines.front();
    EXPECT_TRUE(lines.back().starts_with("coins ")) << lines.back();
    for (const std::string& line : lines)
        EXPECT_FALSE(line.starts_with("warning: ") || line.starts_with("error: ")) << line;
    EXPECT_TRUE(fs::exists(home / "tarvo.log"));
    EXPECT_EQ(child.Err().find("no error handler"), std::string::npos) << child.Err();
}

TEST_F(PlayCommand, AHomeFolderThatCannotBeMadeEndsTheCommandWithAnErrorNamingIt) {
    std::ofstream(scratch_.path / "file") << "in the way";
    const fs::path home = scratch_.path / "file" / "home";
    Child child(home, {"--spins", "1"}, scratch_.path / "stderr");
    (void)child.Rest();
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(child.Err().find(home.string()), std::string::npos) << child.Err();
}

// The data folder is the one the setting names.
TEST_F(PlayCommand, TheDataFolderComesFromItsSetting) {
    const fs::path data = scratch_.path / "data";
    fs::create_directories(data);
    Child child(scratch_.path / "home", {"--spins", "1"}, {}, {"TARVO_DATA_DIR=" + data.string()});
    (void)child.Rest();
    const int status = child.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(child.Err().find((data / "game_data.json").string()), std::string::npos) << child.Err();
}

// The player lives in the home folder: the next run comes back to the coins the last one ended with.
TEST_F(PlayCommand, TheNextRunComesBackToThePlayerTheLastOneLeft) {
    const fs::path home = scratch_.path / "home";
    const auto lastCoins = [&](const std::vector<std::string>& args) {
        Child child(home, args);
        std::optional<std::int64_t> entered, left;
        for (const std::string& line : child.Rest()) {
            if (line.starts_with("stage 100 entered: coins ")) entered = std::stoll(line.substr(25));
            if (line.starts_with("coins ")) left = std::stoll(line.substr(6));
        }
        EXPECT_EQ(child.Wait(), 0) << child.Err();
        EXPECT_TRUE(entered && left);
        return std::make_pair(entered.value_or(-1), left.value_or(-1));
    };
    const auto first = lastCoins({"--seed", "7", "--spins", "13"});
    EXPECT_EQ(first.first, 500000); // a new player
    const auto second = lastCoins({"--seed", "8", "--spins", "1"});
    EXPECT_EQ(second.first, first.second);
}

// A preferences file that cannot be written (here a folder in its place): the player is told the game
// cannot save, and every spin asked is played.
TEST_F(PlayCommand, AGameThatCannotSaveSaysSoAndPlaysOn) {
    const fs::path home = scratch_.path / "home";
    fs::create_directories(home / "prefs.db");
    Child child(home, {"--seed", "7", "--spins", "25"});
    const auto lines = child.Rest();
    ASSERT_EQ(child.Wait(), 0) << child.Err();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return ParseSpin(l).has_value(); }),
              25);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("the game cannot save now ("); }),
              1)
        << child.Err();
}

// Every sample stage in the game data is reached from the lobby by a tap on its icon.
TEST_F(PlayCommand, EachSampleStageIsEnteredFromItsLobbyIcon) {
    for (const char* stage : {"100", "900", "1000"}) {
        SCOPED_TRACE(stage);
        Child child(scratch_.path / ("lobby-" + std::string(stage)), {"--stage", stage, "--spins", "1"});
        bool entered = false;
        for (const std::string& line : child.Rest())
            entered = entered || line.starts_with("stage " + std::string(stage) + " entered: coins ");
        EXPECT_EQ(child.Wait(), 0) << child.Err();
        EXPECT_TRUE(entered);
        EXPECT_EQ(child.Err().find("action icon"), std::string::npos) << child.Err();
    }
}

// The daily rewards of the lobby, taken by taps before the stage is chosen: each line tells what the
// in-app server settled, and the coins the stage starts with are the lobby's plus every reward.
TEST_F(PlayCommand, TheDailyRewardsAreTakenInTheLobbyAndEachPaysWhatTheServerSettled) {
    const fs::path home = scratch_.path / "daily";
    struct Run {
        std::int64_t lobby = -1, done = -1, entered = -1, left = -1;
        std::vector<std::pair<std::string, std::int64_t>> rewards;
        bool collectTold = false;       // a collect not yet due was told
        bool rewardsBeforeStage = true; // every reward came before the room class popup
    };
    const auto play = [&](const char* seed) {
        Run r;
        static const std::regex reward(R"(^daily: (.+) pays (\d+)$)");
        Child child(home, {"--daily", "--seed", seed, "--spins", "1"});
        bool stageSeen = false;
        for (const std::string& line : child.Rest()) {
            std::smatch m;
            if (r.lobby < 0 && line.starts_with("lobby: coins ")) r.lobby = std::stoll(line.substr(13));
            if (line.starts_with("daily: collect due in ")) r.collectTold = true;
            if (line.starts_with("daily: done, coins ")) r.done = std::stoll(line.substr(19));
            if (line.starts_with("stage 100 entered: coins ")) r.entered = std::stoll(line.substr(25));
            if (line.starts_with("coins ")) r.left = std::stoll(line.substr(6));
            if (line.starts_with("popup: room class")) stageSeen = true;
            if (std::regex_match(line, m, reward)) {
                r.rewards.emplace_back(m[1], std::stoll(m[2]));
                r.rewardsBeforeStage = r.rewardsBeforeStage && !stageSeen;
            }
        }
        EXPECT_EQ(child.Wait(), 0) << child.Err();
        return r;
    };
    const int day = LocalYearDay();
    const Run first = play("7");
    // A new player of level 1 (level factor 20) and VIP multiplier 1.5: the wheel pays one of its slots
    // (1000, 2000 or 5000) x 20 x 1.5. The first collect period has only begun.
    ASSERT_EQ(first.rewards.size(), 1u);
    EXPECT_EQ(first.rewards[0].first, "daily wheel");
    EXPECT_TRUE(first.rewards[0].second == 30000 || first.rewards[0].second == 60000 ||
                first.rewards[0].second == 150000)
        << first.rewards[0].second;
    EXPECT_TRUE(first.collectTold);
    EXPECT_TRUE(first.rewardsBeforeStage);
    EXPECT_EQ(first.lobby, 500000);
    EXPECT_EQ(first.done, first.lobby + first.rewards[0].second);
    EXPECT_EQ(first.entered, first.done);

    // The game web server's record of the player, whose collect period began long ago.
    {
        auto store = webserver::RecordStore::Open((home / "web_server.db").string());
        ASSERT_TRUE(store) << store.error();
        (void)(*store)->Transact([](webserver::RecordStore::Tx& tx) {
            const auto row = tx.PlayerById(1);
            if (!row) return false;
            auto usr = nlohmann::json::parse(row->usr, nullptr, false);
            if (!usr.is_object()) return false;
            usr["uExt"]["collectStTi"] = usr["uExt"].value("collectStTi", std::int64_t{0}) - 2;
            tx.SetUsr(1, usr.dump());
            return true;
        });
    }
    // The same day again: the day's wheel was taken; the collect is due and pays its coin step, 5000 x 20.
    const Run second = play("8");
    EXPECT_EQ(second.lobby, first.left); // the player comes back as the last run left them
    if (LocalYearDay() != day) GTEST_SKIP() << "the day changed between the runs";
    ASSERT_EQ(second.rewards.size(), 1u);
    EXPECT_EQ(second.rewards[0], (std::pair<std::string, std::int64_t>{"collect", 100000}));
    EXPECT_FALSE(second.collectTold);
    EXPECT_EQ(second.done, second.lobby + 100000);
    EXPECT_EQ(second.entered, second.done);
}

// A game killed around the daily wheel's reward comes back with that reward paid once: kept with its
// day stamp (and the wheel not offered again), or neither (and the wheel offered again), never both.
TEST_F(PlayCommand, TheDailyWheelKilledAroundItsRewardIsPaidOnce) {
    static const std::regex reward(R"(^daily: (.+) pays (\d+)$)");
    struct Moment {
        const char* line; // the kill goes as this line shows ...
        int delayUs;      // ... this much later
    };
    const int day = LocalYearDay();
    const Moment moments[] = {{"daily: collect due in ", 0},      {"daily: collect due in ", 20000},
                              {"daily: daily wheel pays ", 0},    {"daily: daily wheel pays ", 300},
                              {"daily: daily wheel pays ", 3000}, {"daily: done, coins ", 0}};
    int n = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(std::string("killed ") + std::to_string(m.delayUs) + " us after \"" + m.line + "\"");
        const fs::path home = scratch_.path / ("daily-kill-" + std::to_string(n++));
        std::optional<std::int64_t> shownPay;
        {
            Child child(home, {"--daily", "--seed", "7", "--spins", "1"});
            bool reached = false;
            while (auto line = child.Line()) {
                std::smatch r;
                if (std::regex_match(*line, r, reward) && r[1] == "daily wheel") shownPay = std::stoll(r[2]);
                if (line->starts_with(m.line)) {
                    reached = true;
                    break;
                }
            }
            ASSERT_TRUE(reached) << child.Err();
            if (m.delayUs > 0) ::usleep(static_cast<useconds_t>(m.delayUs));
            child.Kill();
            ASSERT_TRUE(WIFSIGNALED(child.Wait())) << "the run ended before the kill";
        }
        Child again(home, {"--daily", "--seed", "8", "--spins", "1"});
        std::optional<std::int64_t> lobby, wheelAgain;
        for (const std::string& line : again.Rest()) {
            std::smatch r;
            if (!lobby && line.starts_with("lobby: coins ")) lobby = std::stoll(line.substr(13));
            if (std::regex_match(line, r, reward) && r[1] == "daily wheel") wheelAgain = std::stoll(r[2]);
        }
        ASSERT_EQ(again.Wait(), 0) << again.Err();
        if (LocalYearDay() != day) GTEST_SKIP() << "the day changed between the runs";
        ASSERT_TRUE(lobby);
        const std::int64_t kept = *lobby - 500000;
        if (wheelAgain) {
            EXPECT_EQ(kept, 0) << "the wheel was kept and offered again";
        } else {
            // The wheel's slots: 1000, 2000 or 5000 x 20 (level 1) x 1.5 (VIP).
            EXPECT_TRUE(kept == 30000 || kept == 60000 || kept == 150000) << "the wheel was lost: kept " << kept;
            if (shownPay) EXPECT_EQ(kept, *shownPay);
        }
    }
}

// What a quiet run printed: the coins it entered the stage with and the ones it ended with.
struct QuietRun {
    int status = -1;
    std::optional<std::int64_t> entered, left;
    std::string err;
};

QuietRun ReadQuiet(Child& child, const std::string& stage) {
    QuietRun r;
    const std::string enteredHead = "stage " + stage + " entered: coins ";
    for (const std::string& line : child.Rest()) {
        if (line.starts_with(enteredHead)) r.entered = std::stoll(line.substr(enteredHead.size()));
        if (line.starts_with("coins ")) r.left = std::stoll(line.substr(6));
    }
    r.status = child.Wait();
    r.err = child.Err();
    return r;
}

// The player the device keeps (the lobby's way signs in with the game's own account).
std::optional<Tarvo::Lib::User> DevicePlayer(const fs::path& home) {
    platform::Preferences prefs((home / "prefs.db").string());
    return Tarvo::Lib::User::Load(2, prefs);
}

// The coins of a player in the game web server's records.
std::optional<std::int64_t> ServerCoins(const fs::path& db, int uid) {
    auto store = webserver::RecordStore::Open(db.string());
    if (!store) return std::nullopt;
    std::optional<std::int64_t> coins;
    (void)(*store)->Transact([&](webserver::RecordStore::Tx& tx) {
        const auto row = tx.PlayerById(uid);
        if (!row || row->usr.empty()) return false;
        const auto usr = nlohmann::json::parse(row->usr, nullptr, false);
        if (usr.is_object() && usr.contains("uInfo")) coins = usr["uInfo"].value("coin", std::int64_t{0});
        return false;
    });
    return coins;
}

// Every spin batch of a long run reaches the player's records, on the device and on the game web server,
// before the run ends; the next run comes back to what the last one ended with.
TEST_F(PlayCommand, ALongRunEndsWithWhatThePlayerHoldsOnTheDeviceAndTheServer) {
    for (const std::string stage : {"1300", "100"}) {
        SCOPED_TRACE("stage " + stage);
        const fs::path home = scratch_.path / ("long-" + stage);
        Child first(home, {"--stage", stage, "--seed", "3", "--spins", "1000", "--quiet"});
        const QuietRun one = ReadQuiet(first, stage);
        ASSERT_EQ(one.status, 0) << one.err;
        ASSERT_TRUE(one.entered && one.left);
        ASSERT_NE(*one.left, *one.entered);
        const auto device = DevicePlayer(home);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->uInfo.coin, *one.left);
        EXPECT_EQ(ServerCoins(home / "web_server.db", device->uInfo.uid), *one.left);

        Child second(home, {"--stage", stage, "--seed", "4", "--spins", "1", "--quiet"});
        const QuietRun two = ReadQuiet(second, stage);
        ASSERT_EQ(two.status, 0) << two.err;
        EXPECT_EQ(two.entered, one.left);
    }
}

// Two games share one outside game web server: each player's coins last between runs.
TEST_F(PlayCommand, TwoGamesOnOneOutsideWebServerEachKeepTheirPlayersCoins) {
    const fs::path db = scratch_.path / "shared.db";
    std::vector<std::string> serverArgs{"web-server", "--port", "0", "--db", db.string()};
    // The server as a child of its own: its first line names its address.
    testsupport::ExeChild server(TARVO_EXE, serverArgs);
    const std::string first = server.Line().value_or("");
    const std::string prefix = "game web server on ";
    ASSERT_TRUE(first.starts_with(prefix)) << first;
    const std::string base = first.substr(prefix.size());
    const std::vector<std::string> env{"TARVO_HTTP_CA_FILE=" + db.string() + ".ca.pem"};

    const std::string stages[] = {"1300", "100"};
    std::vector<std::unique_ptr<Child>> games;
    for (const std::string& stage : stages)
        games.push_back(std::make_unique<Child>(scratch_.path / ("shared-" + stage),
                                                std::vector<std::string>{"--stage", stage, "--seed", "5", "--spins",
                                                                         "300", "--quiet", "--web-server", base},
                                                fs::path{}, env));
    std::vector<QuietRun> ones;
    for (std::size_t i = 0; i < games.size(); ++i) ones.push_back(ReadQuiet(*games[i], stages[i]));
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE("stage " + stages[i]);
        ASSERT_EQ(ones[i].status, 0) << ones[i].err;
        ASSERT_TRUE(ones[i].left);
        const auto device = DevicePlayer(scratch_.path / ("shared-" + stages[i]));
        ASSERT_TRUE(device);
        EXPECT_EQ(ServerCoins(db, device->uInfo.uid), ones[i].left);
        Child again(scratch_.path / ("shared-" + stages[i]),
                    {"--stage", stages[i], "--seed", "6", "--spins", "1", "--quiet", "--web-server", base}, {}, env);
        const QuietRun two = ReadQuiet(again, stages[i]);
        ASSERT_EQ(two.status, 0) << two.err;
        EXPECT_EQ(two.entered, ones[i].left);
    }
}

// The stage-only way plays the player of the home, as the lobby's way left them.
TEST_F(PlayCommand, TheStageOnlyWayPlaysThePlayerOfTheHome) {
    const fs::path home = scratch_.path / "home";
    Child lobby(home, {"--stage", "100", "--seed", "7", "--spins", "13", "--quiet"});
    const QuietRun one = ReadQuiet(lobby, "100");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_TRUE(one.left);
    ASSERT_NE(*one.left, 500000);
    Child straight(home, {"--stage-only", "--stage", "100", "--seed", "8", "--spins", "3", "--quiet"});
    const QuietRun two = ReadQuiet(straight, "100");
    ASSERT_EQ(two.status, 0) << two.err;
    EXPECT_EQ(two.entered, one.left);
    // And what it played is the player's when the lobby's way comes back.
    Child back(home, {"--stage", "100", "--seed", "9", "--spins", "1", "--quiet"});
    const QuietRun three = ReadQuiet(back, "100");
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(three.entered, two.left);
}

// The spin lines of a run with what they showed, but for their frame counts and the saved records' time
// stamps, which follow the machine's pace.
std::vector<std::string> SpinLines(Child& child) {
    std::vector<std::string> spins;
    static const std::regex frames(R"(, frames \d+$)");
    for (const std::string& line : child.Rest())
        if (ParseSpin(line) || (line.starts_with("  ") && !line.starts_with("  saved: ")))
            spins.push_back(std::regex_replace(line, frames, ""));
    return spins;
}

// A seed replays the whole game for a new player, however long its web requests take.
TEST_F(PlayCommand, ASeedReplaysTheSameGameForANewPlayer) {
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 3; ++run) {
        Child child(scratch_.path / ("seed-" + std::to_string(run)),
                    {"--stage", "1300", "--seed", "5", "--spins", "60"});
        runs.push_back(SpinLines(child));
        ASSERT_EQ(child.Wait(), 0) << child.Err();
    }
    ASSERT_FALSE(runs[0].empty());
    for (std::size_t run = 1; run < runs.size(); ++run) {
        ASSERT_EQ(runs[run].size(), runs[0].size()) << "run " << run;
        for (std::size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[run][i], runs[0][i]) << "run " << run;
    }
    // The example the README gives: a respin comes, then free spins with a retrigger.
    const auto at = [&](const std::string& head) {
        const auto it = std::find_if(runs[0].begin(), runs[0].end(),
                                     [&](const std::string& l) { return l.find(head) != std::string::npos; });
        return it - runs[0].begin();
    };
    const auto size = static_cast<std::ptrdiff_t>(runs[0].size());
    EXPECT_LT(at("respin: the next spin is free"), size);
    EXPECT_LT(at("respin: the next spin is free"), at("free spins start"));
    EXPECT_LT(at("free spins start"), size);
    EXPECT_LT(at("retrigger"), size);
}

// An archer who taps while the last arrow's board is still on its way back shoots nothing, and taps again:
// seed 101 brings the archery game on spin 121 with such a tap after its first arrow.
TEST_F(PlayCommand, AnArcheryTapThatShotNothingIsTappedAgain) {
    Child child(scratch_.path / "archery", {"--stage", "1800", "--seed", "101", "--spins", "125"});
    std::optional<SpinLine> archery, last;
    for (const std::string& line : child.Rest()) {
        const auto spin = ParseSpin(line);
        if (!spin) continue;
        last = spin;
        if (spin->n == 121) archery = spin;
    }
    ASSERT_EQ(child.Wait(), 0) << child.Err();
    ASSERT_TRUE(archery);
    EXPECT_GT(archery->win, 60) << "more arrows than the first one scored";
    ASSERT_TRUE(last);
    EXPECT_EQ(last->n, 125);
}

// A run's start names the scatters its window shows, counted by the stage's own scatter symbol: stage
// 400's is 9 (seed 1 starts a run within its first sixty spins).
TEST_F(PlayCommand, ARunsStartCountsTheStagesOwnScatterSymbol) {
    Child child(scratch_.path / "scatters", {"--stage", "400", "--seed", "1", "--spins", "70"});
    std::string window;
    int runs = 0;
    for (const std::string& line : child.Rest()) {
        if (line.starts_with("   ")) window = line;
        const auto at = line.find(" scatters: ");
        if (at == std::string::npos || line.find("free spins start") == std::string::npos) continue;
        ++runs;
        std::istringstream cells(window);
        int shown = 0;
        for (std::string cell; cells >> cell;) shown += cell == "9" ? 1 : 0;
        EXPECT_EQ(std::stoi(line.substr(0, at)), shown) << line << " after" << window;
        EXPECT_GE(shown, 3) << window;
    }
    ASSERT_EQ(child.Wait(), 0) << child.Err();
    EXPECT_GE(runs, 1);
}

// The multi bonus stage replays too: its wheel, its games and the free spins they bring (seed 9: a run
// with a retrigger, then the multi bonus within 150 spins).
TEST_F(PlayCommand, ASeedReplaysTheMultiBonusStage) {
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        Child child(scratch_.path / ("seed-1000-" + std::to_string(run)),
                    {"--stage", "1000", "--seed", "9", "--spins", "150"});
        runs.push_back(SpinLines(child));
        ASSERT_EQ(child.Wait(), 0) << child.Err();
    }
    ASSERT_EQ(runs[1].size(), runs[0].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[1][i], runs[0][i]) << "line " << i;
    const auto has = [&](const std::string& head) {
        return std::any_of(runs[0].begin(), runs[0].end(),
                           [&](const std::string& l) { return l.find(head) != std::string::npos; });
    };
    EXPECT_TRUE(has("retrigger"));
    EXPECT_TRUE(has("multi bonus:"));
}

// The spins a run printed, with the lines after the kill that were still in the pipe.
std::vector<SpinLine> Spins(const std::vector<std::string>& lines) {
    std::vector<SpinLine> spins;
    for (const std::string& line : lines)
        if (auto s = ParseSpin(line)) spins.push_back(*s);
    return spins;
}

// A game killed at any moment comes back with every spin it settled but the one in flight, and nothing
// paid twice: the next run enters with the coins after the last spin shown, or after the one that was
// saved as its line was about to go out.
TEST_F(PlayCommand, AGameKilledAtAnyMomentComesBackWithAllButTheSpinInFlight) {
    for (const std::string stage : {"1300", "100"}) {
        SCOPED_TRACE("stage " + stage);
        const std::vector<std::string> args{"--stage", stage, "--seed", "11", "--spins", "40"};
        Child whole(scratch_.path / ("whole-" + stage), args);
        const std::vector<SpinLine> ref = Spins(whole.Rest());
        ASSERT_EQ(whole.Wait(), 0) << whole.Err();
        ASSERT_EQ(ref.size(), 40u);
        for (const std::size_t k : {3u, 14u, 27u}) {
            SCOPED_TRACE("killed after spin " + std::to_string(k));
            const fs::path home = scratch_.path / ("killed-" + stage + "-" + std::to_string(k));
            Child child(home, args);
            std::vector<std::string> lines;
            std::size_t seen = 0;
            while (auto line = child.Line()) {
                lines.push_back(*line);
                if (ParseSpin(*line) && ++seen == k) break;
            }
            ASSERT_EQ(seen, k);
            child.Kill();
            ASSERT_TRUE(WIFSIGNALED(child.Wait())) << "the run ended before the kill";
            for (std::string& line : child.Rest()) lines.push_back(std::move(line));
            const std::vector<SpinLine> shown = Spins(lines);
            ASSERT_LT(shown.size(), ref.size());
            for (std::size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i].coins, ref[i].coins) << "spin " << i + 1;

            Child again(home, {"--stage", stage, "--seed", "9", "--spins", "1", "--quiet"});
            const QuietRun back = ReadQuiet(again, stage);
            ASSERT_EQ(back.status, 0) << back.err;
            ASSERT_TRUE(back.entered);
            const std::int64_t lastShown = shown.back().coins, nextSaved = ref[shown.size()].coins;
            EXPECT_TRUE(*back.entered == lastShown || *back.entered == nextSaved)
                << "entered with " << *back.entered << ", the last spin shown left " << lastShown << ", the next one "
                << nextSaved;
        }
    }
}

// What the device keeps of a player of the lobby's way and of a stage's free-spin run.
Stored ReadStoredOf(const fs::path& home, int stage) {
    platform::Preferences prefs((home / "prefs.db").string());
    Stored s;
    if (auto user = Tarvo::Lib::User::Load(2, prefs)) s.coins = user->uInfo.coin;
    const auto record = nlohmann::json::parse(prefs.GetString(Tarvo::Lib::UserStageData::PrefsKey(stage)), nullptr,
                                              false);
    if (record.is_object()) {
        const auto state = nlohmann::json::parse(record["rClass"][0].value("sState", std::string()), nullptr, false);
        if (state.is_object() && state.contains("fs")) s.fs = state["fs"];
    }
    return s;
}

// A free-spin run killed part-way, the whole way through the lobby, comes back at the spin it had come to,
// with its length (its retriggers included) and the coins won so far; nothing is paid twice and the run
// is not drawn again.
TEST_F(PlayCommand, AFreeSpinRunKilledPartWayThroughTheLobbyGoesOnWhereItWas) {
    // Seed 5 on stage 1300 brings a run of 8 free spins on spin 33 whose retriggers make it 31 and more.
    // It is killed as the line of the `after`th spin of the run shows (the 7th: right after a retrigger,
    // and before it), and comes back for `again` spins.
    struct Case {
        const char* stage;
        const char* seed;
        std::size_t after;
        const char* spins;
        const char* again;
    };
    // Seed 9 on stage 1000 (the multi bonus stage) brings a run of 8 on spin 11 whose 4th spin retriggers
    // it to 16: killed right after the retrigger, and two spins later.
    for (const Case one : {Case{"1300", "5", 7, "60", "60"}, Case{"1300", "5", 6, "60", "60"},
                           Case{"1000", "9", 4, "40", "40"}, Case{"1000", "9", 6, "40", "40"}}) {
        const std::string stage = one.stage;
        SCOPED_TRACE("stage " + stage + ", seed " + one.seed + ", after " + std::to_string(one.after));
        const std::vector<std::string> args{"--stage", stage, "--seed", one.seed, "--spins", one.spins};
        Child whole(scratch_.path / ("fs-whole-" + stage + "-" + std::to_string(one.after)), args);
        const std::vector<SpinLine> ref = Spins(whole.Rest());
        ASSERT_EQ(whole.Wait(), 0) << whole.Err();
        std::size_t trigger = 0;
        while (trigger + 1 < ref.size() && !(ref[trigger + 1].free && ref[trigger + 1].k == 1)) ++trigger;
        ASSERT_LT(trigger + 5, ref.size()) << "no free-spin run within the run";
        const auto leftAfter = [&](std::size_t i) { return ref[i + 1].of - ref[i + 1].k + 1; };
        const fs::path home = scratch_.path / ("fs-killed-" + stage + "-" + std::to_string(one.after));
        Child child(home, args);
        std::vector<std::string> lines;
        std::size_t seen = 0;
        while (auto line = child.Line()) {
            lines.push_back(*line);
            if (ParseSpin(*line) && ++seen == trigger + 1 + one.after) break;
        }
        ASSERT_EQ(seen, trigger + 1 + one.after);
        child.Kill();
        ASSERT_TRUE(WIFSIGNALED(child.Wait()));
        for (std::string& line : child.Rest()) lines.push_back(std::move(line));
        const std::size_t shown = Spins(lines).size();
        ASSERT_TRUE(ref[shown].free) << "the kill came after the run";
        const Stored kept = ReadStoredOf(home, std::stoi(stage));
        // The device kept the run after the last spin shown or the one after it.
        std::optional<std::size_t> at;
        for (std::size_t i = shown - 1; i <= shown && !at; ++i)
            if (kept.coins == ref[i].coins && kept.fs.is_object() && kept.fs["cnt"] == leftAfter(i)) at = i;
        ASSERT_TRUE(at) << "kept coins " << kept.coins << ", run " << kept.fs.dump();

        Child again(home, {"--stage", stage, "--seed", "9", "--spins", one.again});
        const std::vector<std::string> rest = again.Rest();
        ASSERT_EQ(again.Wait(), 0) << again.Err();
        const std::vector<SpinLine> resumed = Spins(rest);
        ASSERT_FALSE(resumed.empty());
        EXPECT_TRUE(resumed[0].free);
        EXPECT_EQ(resumed[0].k, ref[*at + 1].k);
        EXPECT_EQ(resumed[0].of, ref[*at + 1].of);
        std::int64_t c = kept.coins;
        for (const SpinLine& s : resumed) {
            EXPECT_EQ(s.coins, c - s.stake + s.win) << "spin " << s.n;
            c = s.coins;
        }
        // The run's total counts the wins before the kill and after it, each once.
        std::int64_t won = 0;
        for (std::size_t j = trigger + 1; j <= *at; ++j) won += ref[j].win;
        std::optional<std::int64_t> runTotal;
        static const std::regex end(R"(^  free spins end: \d+ spins won (\d+) .*)");
        for (const std::string& line : rest) {
            std::smatch e;
            if (auto sp = ParseSpin(line); sp && sp->free && !runTotal) won += sp->win;
            if (std::regex_match(line, e, end) && !runTotal) runTotal = std::stoll(e[1]);
        }
        ASSERT_TRUE(runTotal) << "the resumed run did not end";
        EXPECT_EQ(*runTotal, won);
    }
}

// What the device keeps of stage 1000 for the lobby's player: the coins, the stage state's flags and the
// multi bonus's part of it.
struct KeptStage {
    std::int64_t coins = 0;
    int cur = 0;
    nlohmann::json plot;
    nlohmann::json fs; // the free-spin run under way, if any
};

KeptStage ReadKeptStage(const fs::path& home, int stage) {
    KeptStage k;
    k.coins = ReadStoredOf(home, stage).coins;
    platform::Preferences prefs((home / "prefs.db").string());
    const auto record = nlohmann::json::parse(prefs.GetString(Tarvo::Lib::UserStageData::PrefsKey(stage)), nullptr,
                                              false);
    if (!record.is_object()) return k;
    const auto state = nlohmann::json::parse(record["rClass"][0].value("sState", std::string()), nullptr, false);
    if (!state.is_object()) return k;
    k.cur = state.value("cur", 0);
    k.plot = nlohmann::json::parse(state.value("ps", std::string()), nullptr, false);
    if (state.contains("fs")) k.fs = state["fs"];
    return k;
}

// A game killed in the middle of stage 1000's multi bonus comes back to the bonus at its wheel: the next
// run plays the rest of it before its first spin, with the plan it had, and prints every prize under that
// spin; the prizes paid before the wheel it came back to count in the total and are not paid again.
TEST_F(PlayCommand, AGameKilledInTheMultiBonusComesBackToItsWheel) {
    // Seed 1 brings a multi bonus on spin 2424, whose own lines pay nothing; the game is
    // killed as its first pick game's result closes (the log shows it, on the pipe too).
    constexpr int kBonusSpin = 2424;
    constexpr int kBit_BonusGame = 2048;
    const std::vector<std::string> args{"--stage", "1000",    "--new-player", "--seed",
                                        "1",       "--spins", "2434",         "--verbose"};
    fs::path home;
    KeptStage kept;
    std::optional<SpinLine> before;
    for (int attempt = 0; attempt < 5 && !(kept.cur & kBit_BonusGame); ++attempt) {
        home = scratch_.path / ("bonus-killed-" + std::to_string(attempt));
        // Each try looks for the bonus spin afresh: a line kept from the last try would stop this one at
        // the first bonus of the run, long before the one it is after.
        before.reset();
        Child child(home, args, "/dev/stdout");
        bool inBonus = false;
        while (auto line = child.Line()) {
            if (auto sp = ParseSpin(*line); sp && sp->n == kBonusSpin - 1) before = sp;
            if (before && line->find("remove popup BonusResultPopup") != std::string::npos) {
                inBonus = true;
                break;
            }
        }
        ASSERT_TRUE(inBonus) << "no multi bonus after spin " << kBonusSpin - 1;
        child.Kill();
        ASSERT_TRUE(WIFSIGNALED(child.Wait())) << "the run ended before the kill";
        kept = ReadKeptStage(home, 1000);
    }
    // The device holds the bonus at a wheel spin with its plan, and the coins of that moment.
    ASSERT_TRUE(kept.cur & kBit_BonusGame) << "the device kept no bonus: " << kept.plot.dump();
    ASSERT_TRUE(kept.plot.is_object() && kept.plot.contains("run")) << kept.plot.dump();
    const nlohmann::json& run = kept.plot["run"];
    EXPECT_EQ(run.value("wheel", false), true);
    ASSERT_TRUE(run["plan"].is_array());
    EXPECT_LT(run.value("win", -1), static_cast<int>(run["plan"].size()));
    const std::int64_t paidBefore = run.value("total", std::int64_t{-1});
    ASSERT_GE(paidBefore, 0);
    ASSERT_TRUE(before);
    const std::int64_t stake = 20;
    EXPECT_EQ(kept.coins, before->coins - stake + paidBefore);

    // Entered again: the bonus plays out before the first spin and is told with it.
    Child again(home, {"--stage", "1000", "--seed", "9", "--spins", "3"});
    const std::vector<std::string> lines = again.Rest();
    ASSERT_EQ(again.Wait(), 0) << again.Err();
    std::optional<std::int64_t> entered, total;
    std::vector<SpinLine> spins;
    std::int64_t prizes = 0;
    bool bonusOnFirst = false;
    static const std::regex pays(R"(^  multi bonus prize pays (\d+)$)");
    static const std::regex sum(R"(^    total (\d+), each prize paid as won$)");
    for (const std::string& line : lines) {
        if (line.starts_with("stage 1000 entered: coins ")) entered = std::stoll(line.substr(26));
        if (auto sp = ParseSpin(line)) spins.push_back(*sp);
        std::smatch m;
        if (spins.size() != 1) continue;
        if (line == "  multi bonus:") bonusOnFirst = true;
        if (std::regex_match(line, m, pays)) prizes += std::stoll(m[1]);
        if (std::regex_match(line, m, sum)) total = std::stoll(m[1]);
    }
    ASSERT_TRUE(entered);
    EXPECT_EQ(*entered, kept.coins);
    ASSERT_FALSE(spins.empty());
    EXPECT_TRUE(bonusOnFirst) << "the bonus was not taken up again";
    EXPECT_GT(prizes, 0);
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, paidBefore + prizes) << "the prizes before the kill count once, in the total";
    EXPECT_EQ(spins[0].coins, *entered - spins[0].stake + spins[0].win + prizes);
}

// A multi bonus won inside the stage's own free-spin run, the game killed at its wheel: the next run
// comes back to the wheel with the run's spins left and what they won, plays the bonus's last prize, then
// the run's last spin, whose result counts the run's wins before the kill; no prize is paid twice.
TEST_F(PlayCommand, AGameKilledInAMultiBonusOfAFreeSpinRunComesBackToItsWheelAndTheRun) {
    // Seed 1 brings the bonus symbols on spin 677, free spin 12 of 13; the bonus has three wheel spins.
    constexpr int kBonusSpin = 677;
    constexpr int kBit_FS = 256, kBit_BonusGame = 2048;
    fs::path home;
    std::int64_t runWins = 0;
    std::optional<SpinLine> before;
    KeptStage kept;
    // The kill lands a moment after the line is read: a loaded machine may let the game leave the wheel
    // first, so the kill is tried again until the device holds the bonus at its wheel.
    for (int attempt = 0; attempt < 5 && (kept.cur & (kBit_FS | kBit_BonusGame)) != (kBit_FS | kBit_BonusGame);
         ++attempt) {
        home = scratch_.path / ("bonus-in-run-killed-" + std::to_string(attempt));
        runWins = 0;
        before.reset();
        Child child(home, {"--stage", "1000", "--new-player", "--seed", "1", "--spins", "690", "--verbose"},
                    "/dev/stdout");
        bool inBonus = false;
        while (auto line = child.Line()) {
            if (auto sp = ParseSpin(*line)) {
                if (sp->free && sp->k == 1) runWins = 0;
                if (sp->free) runWins += sp->win;
                if (sp->n == kBonusSpin - 1) before = sp;
            }
            if (before && line->find("remove popup BonusResultPopup") != std::string::npos) {
                inBonus = true;
                break;
            }
        }
        ASSERT_TRUE(inBonus) << "no multi bonus after spin " << kBonusSpin - 1;
        child.Kill();
        ASSERT_TRUE(WIFSIGNALED(child.Wait())) << "the run ended before the kill";
        kept = ReadKeptStage(home, 1000);
    }
    ASSERT_TRUE(before && before->free && before->k == 11 && before->of == 13);
    // The device holds the bonus at its wheel inside the run: the run's spin that won it is counted.
    ASSERT_EQ(kept.cur & (kBit_FS | kBit_BonusGame), kBit_FS | kBit_BonusGame) << kept.cur;
    ASSERT_TRUE(kept.fs.is_object());
    EXPECT_EQ(kept.fs.value("cnt", -1), 1);
    EXPECT_EQ(kept.fs.value("max", -1), 13);
    ASSERT_TRUE(kept.plot.is_object() && kept.plot.contains("run")) << kept.plot.dump();
    EXPECT_EQ(kept.plot["run"].value("wheel", false), true);
    const std::int64_t paidBefore = kept.plot["run"].value("total", std::int64_t{-1});
    ASSERT_GT(paidBefore, 0);
    // The spin that won the bonus paid no line win of its own here, so the run's wins are those before it.
    EXPECT_EQ(kept.fs.value("co", std::int64_t{-1}), runWins);
    EXPECT_EQ(kept.coins, before->coins + paidBefore);

    Child again(home, {"--stage", "1000", "--seed", "9", "--spins", "2"});
    const std::vector<std::string> lines = again.Rest();
    ASSERT_EQ(again.Wait(), 0) << again.Err();
    std::optional<std::int64_t> entered, total, runTotal;
    std::vector<SpinLine> spins;
    std::int64_t prizes = 0;
    static const std::regex pays(R"(^  multi bonus prize pays (\d+)$)");
    static const std::regex sum(R"(^    total (\d+), each prize paid as won$)");
    static const std::regex end(R"(^  free spins end: 13 spins won (\d+) .*$)");
    for (const std::string& line : lines) {
        if (line.starts_with("stage 1000 entered: coins ")) entered = std::stoll(line.substr(26));
        if (auto sp = ParseSpin(line)) spins.push_back(*sp);
        std::smatch m;
        if (spins.size() != 1) continue;
        if (std::regex_match(line, m, pays)) prizes += std::stoll(m[1]);
        if (std::regex_match(line, m, sum)) total = std::stoll(m[1]);
        if (std::regex_match(line, m, end)) runTotal = std::stoll(m[1]);
    }
    ASSERT_TRUE(entered);
    EXPECT_EQ(*entered, kept.coins);
    ASSERT_EQ(spins.size(), 2u);
    EXPECT_TRUE(spins[0].free && spins[0].k == 13 && spins[0].of == 13) << "the run's last spin follows the bonus";
    EXPECT_GT(prizes, 0) << "the bonus's last prize was not played";
    ASSERT_TRUE(total) << "the bonus was not taken up again";
    EXPECT_EQ(*total, paidBefore + prizes);
    ASSERT_TRUE(runTotal) << "the run did not end with its result";
    EXPECT_EQ(*runTotal, runWins + spins[0].win);
    EXPECT_EQ(spins[0].coins, *entered + spins[0].win + prizes);
    EXPECT_FALSE(spins[1].free);
}

// Stage 500's wheel awards a run of free spins, then turns again: a game killed at that wheel comes back
// to it with the run's wins in its coins and the prizes settled before it counted in the total, which the
// bonus's end pays once.
TEST_F(PlayCommand, AStage500GameKilledAtTheWheelAfterItsFreeSpinPrizeKeepsTheRunAndTheTotal) {
    // Seed 5 brings the multi bonus on spin 135, whose wheel awards 8 free spins and then turns again.
    constexpr int kBit_BonusGame = 2048;
    fs::path home;
    std::optional<SpinLine> lastFree;
    KeptStage kept;
    const auto atWheel = [&] { return kept.plot.is_object() && kept.plot.value("bonusstate", -1) == 1; };
    for (int attempt = 0; attempt < 5 && !atWheel(); ++attempt) {
        home = scratch_.path / ("wheel-after-run-killed-" + std::to_string(attempt));
        lastFree.reset();
        Child child(home, {"--stage", "500", "--new-player", "--seed", "5", "--spins", "150", "--verbose"},
                    "/dev/stdout");
        bool prize = false, runOver = false, turned = false;
        while (auto line = child.Line()) {
            if (auto sp = ParseSpin(*line)) lastFree = sp->free ? sp : std::nullopt;
            // The bonus's prizes so far, told under the spin that won it, end with the run's.
            if (line->starts_with("    prizes: ") && line->ends_with(", free spins")) prize = true;
            // The wheel's own run ends on its result; the wheel's next turn follows.
            if (prize && lastFree && line->find("remove popup FSResultPopup") != std::string::npos) runOver = true;
            if (runOver && line->find("spin start") != std::string::npos) {
                turned = true;
                break;
            }
        }
        ASSERT_TRUE(turned) << "no wheel turn after a free-spin prize";
        child.Kill();
        ASSERT_TRUE(WIFSIGNALED(child.Wait())) << "the run ended before the kill";
        kept = ReadKeptStage(home, 500);
    }
    ASSERT_TRUE(atWheel()) << "the device kept no bonus at its wheel: " << kept.plot.dump();
    EXPECT_TRUE(kept.cur & kBit_BonusGame) << kept.cur;
    EXPECT_TRUE(kept.fs.is_null()) << "the run is over: " << kept.fs.dump();
    const std::int64_t paidBefore = kept.plot.value("totalBonusMoney", std::int64_t{-1});
    ASSERT_GT(paidBefore, 0);
    // The run's spins were credited as they were won; its last spin's line comes with the bonus's end.
    ASSERT_TRUE(lastFree && lastFree->of == 8 && lastFree->k == 7);
    EXPECT_GE(kept.coins, lastFree->coins) << "the run's wins are kept";

    Child again(home, {"--stage", "500", "--seed", "105", "--spins", "2"});
    const std::vector<std::string> lines = again.Rest();
    ASSERT_EQ(again.Wait(), 0) << again.Err();
    std::optional<std::int64_t> entered, total;
    std::vector<SpinLine> spins;
    std::int64_t paid = 0;
    static const std::regex sum(R"(^    total (\d+), paid as its result closed$)");
    static const std::regex pays(R"(^  multi bonus .* pays (\d+)$)");
    for (const std::string& line : lines) {
        if (line.starts_with("stage 500 entered: coins ")) entered = std::stoll(line.substr(25));
        if (auto sp = ParseSpin(line)) spins.push_back(*sp);
        std::smatch m;
        if (spins.size() == 1 && std::regex_match(line, m, sum)) total = std::stoll(m[1]);
        if (spins.size() == 1 && std::regex_match(line, m, pays)) paid += std::stoll(m[1]);
    }
    ASSERT_TRUE(entered);
    EXPECT_EQ(*entered, kept.coins);
    ASSERT_EQ(spins.size(), 2u);
    ASSERT_TRUE(total) << "the bonus was not taken up again";
    EXPECT_GT(*total, paidBefore);
    // The total is paid at the bonus's end, the prizes before the kill with it, and nothing twice; each
    // is told where it is paid.
    EXPECT_EQ(spins[0].coins, *entered - spins[0].stake + spins[0].win + *total);
    EXPECT_EQ(paid, *total);
}

// After the multi bonus (stage 1000) and the plot's own game (stage 1800) the top bar is back, so its
// home button leaves the stage for the lobby.
TEST_F(PlayCommand, AStageWhoseGamesSlideTheTopBarAwayIsLeftByItsHomeButton) {
    for (const char* stage : {"1000", "1800"}) {
        SCOPED_TRACE(stage);
        Child child(scratch_.path / ("games-" + std::string(stage)),
                    {"--new-player", "--quiet", "--stage", stage, "--seed", "1", "--spins", "200"});
        bool games = false, lobby = false;
        for (const std::string& line : child.Rest()) {
            games = games || line.find(" bonus paid ") != std::string::npos;
            lobby = lobby || line.starts_with("lobby: coins ");
        }
        EXPECT_EQ(child.Wait(), 0) << child.Err();
        EXPECT_TRUE(games) << "no game within 200 spins";
        EXPECT_TRUE(lobby) << child.Err();
    }
}

} // namespace
