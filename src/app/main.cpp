// tarvo: the game's executable. `tarvo play` enters the sample stage headless and spins; `tarvo sim`
// plays a stage's math on every core and prints its figures; `tarvo web-server` runs the game web server
// on its own; the developer tools (ab-check, validate-stage, set-screen, save-data) run as subcommands too.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include "app/RunLog.h"
#include "app/SimReport.h"
#include "app/SimRun.h"
#include "app/WebServerRun.h"
#include "app/harness/StageSession.h"
#include "core/json/StageInfoFile.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "platform/storage/Preferences.h"
#include "server_link/ServerLinkComponents.h"
#include "tools/ToolCommands.h"

namespace {

using Tarvo::StageScene_v2::SpinReport;

std::string WindowText(const SpinReport& r) {
    // Rows across, reels down the columns.
    std::size_t rows = 0;
    for (const auto& reel : r.window) rows = std::max(rows, reel.size());
    std::string out;
    for (std::size_t row = 0; row < rows; ++row) {
        out += "  ";
        for (const auto& reel : r.window) out += row < reel.size() ? " " + std::to_string(reel[row]) : " .";
        out += "\n";
    }
    return out;
}

std::string KindText(const SpinReport& r) {
    using Kind = SpinReport::Kind;
    if (r.kind == Kind::Free)
        return "free spin " + std::to_string(r.fsMax - r.fsLeft) + " of " + std::to_string(r.fsMax) + ", ";
    if (r.kind == Kind::Respin) return "respin, ";
    return "";
}

// Scatters in the shown window.
int Scatters(const SpinReport& r) {
    int n = 0;
    for (const auto& reel : r.window)
        for (int s : reel) n += r.scatterId >= 0 && s == r.scatterId ? 1 : 0;
    return n;
}

// A bonus the spin played: a spin of the multi bonus's own free-spin run carries the bonus along with
// nothing of it played yet.
bool BonusPlayed(const SpinReport& r) {
    return r.bonus && (!r.bonus->levels.empty() || !r.bonus->steps.empty() || r.bonus->total != 0);
}

void Print(int n, const SpinReport& r, bool verbose) {
    std::printf("spin %d: %sstake %lld, win %lld, coins %lld, frames %d\n", n, KindText(r).c_str(),
                static_cast<long long>(r.stake), static_cast<long long>(r.win), static_cast<long long>(r.coins),
                r.frames);
    if (!r.plot.empty()) std::printf("  plot: %s\n", r.plot.c_str());
    if (r.plotPaid != 0) std::printf("  plot paid %lld\n", static_cast<long long>(r.plotPaid));
    // What the free spin itself won; a bonus game it brought paid its own money.
    if (const std::int64_t held = r.win - (BonusPlayed(r) ? r.bonus->total : 0); r.winHeld && held != 0)
        std::printf("  %lld of it into the run's total\n", static_cast<long long>(held));
    for (const auto& p : r.paid) std::printf("  %s pays %lld\n", p.what.c_str(), static_cast<long long>(p.coins));
    std::fputs(WindowText(r).c_str(), stdout);
    if (r.fsWon > 0) std::printf("  %d scatters: %d free spins start\n", Scatters(r), r.fsWon);
    if (r.fsAdded > 0)
        std::printf("  %d scatters: retrigger, %d free spins more, %d left\n", Scatters(r), r.fsAdded,
                    r.fsLeft + r.fsAdded);
    if (r.fsEnd)
        std::printf("  free spins end: %d spins won %lld (result: %s spins, %s, %s)\n", r.fsEnd->spins,
                    static_cast<long long>(r.fsEnd->total), r.fsEnd->amountText.c_str(), r.fsEnd->moneyText.c_str(),
                    r.fsEnd->formulaText.c_str());
    if (r.respinNext) std::puts("  respin: the next spin is free");
    if (BonusPlayed(r)) {
        std::puts(r.bonus->steps.empty() ? "  pick bonus:" : "  multi bonus:");
        if (!r.bonus->steps.empty()) {
            std::string steps;
            for (const auto& st : r.bonus->steps) steps += (steps.empty() ? "" : ", ") + st;
            std::printf("    prizes: %s\n", steps.c_str());
        }
        for (std::size_t k = 0; k < r.bonus->levels.size(); ++k) {
            const auto& level = r.bonus->levels[k];
            std::string reveals;
            for (const auto& shown : level.reveals) reveals += " [" + shown + "]";
            std::printf("    level %zu: picks%s, result %lld\n", k + 1, reveals.c_str(),
                        static_cast<long long>(level.result));
        }
        if (r.bonus->steps.empty()) std::printf("    paid %lld\n", static_cast<long long>(r.bonus->total));
        else if (r.bonus->paidAtEnd)
            std::printf("    total %lld, paid as its result closed\n", static_cast<long long>(r.bonus->total));
        else std::printf("    total %lld, each prize paid as won\n", static_cast<long long>(r.bonus->total));
    }
    if (!r.acts.empty()) {
        std::string acts;
        for (int a : r.acts) acts += " " + std::to_string(a);
        std::printf("  acts sent:%s\n", acts.c_str());
    }
    // The stored stage record is long: it is for a player who asked for every detail.
    if (verbose) std::printf("  saved: %s\n", r.savedState.empty() ? "(nothing)" : r.savedState.c_str());
}

// What the player is told when the game cannot save, and when it saves again.
void SaveNotice(std::string& shown, const std::string& failure) {
    if (failure == shown) return;
    if (failure.empty()) std::puts("the game saves again");
    else if (shown.empty())
        std::printf("the game cannot save now (%s); play goes on and it saves again when it can\n", failure.c_str());
    shown = failure;
}

struct PlayOptions {
    int spins = 5;
    bool autoPlay = false;
    int seed = 1;
    bool seeded = false; // --seed given: every draw of the run derives from it
    bool quiet = false;
    bool verbose = false;
    std::string webServer;
    int stage = 100;
    int roomClass = 0;
    std::string home;
    bool newPlayer = false;
    bool stageOnly = false;
    bool daily = false;
};

int Play(const PlayOptions& o) {
    namespace fs = std::filesystem;
    const int spins = o.spins;
    const bool quiet = o.quiet;
    // Each spin line goes out whole as its spin ends, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Tarvo::App::RunLog log(o.verbose);
    // The player lives in the home folder (the XDG data folder unless named) and comes back to it in the
    // next run.
    std::error_code ec;
    if (!o.home.empty()) {
        fs::create_directories(o.home, ec);
        engine::Application::SetPersistentDataPath(fs::absolute(o.home, ec).string());
    }
    const std::string home = engine::Application::PersistentDataPath();
    if (o.home.empty()) fs::create_directories(home, ec);
    if (!fs::is_directory(home, ec)) {
        std::fprintf(stderr, "tarvo play: the home folder %s cannot be used\n", home.c_str());
        return 1;
    }
    const std::string logPath = (fs::path(home) / "tarvo.log").string();
    if (const std::string failed = log.OpenFile(logPath); !failed.empty())
        std::fprintf(stderr, "tarvo play: cannot write the log file %s (%s)\n", logPath.c_str(), failed.c_str());
    // The game web server: the run's own, unless an outside one is named.
    std::unique_ptr<webserver::WebServer> ownServer;
    if (const std::string outside = Tarvo::App::OutsideWebServer(o.webServer); !outside.empty()) {
        engine::Settings::Set("url_base", outside.ends_with('/') ? outside : outside + "/");
    } else {
        auto started = Tarvo::App::StartRunWebServer(home);
        if (!started) {
            std::fprintf(stderr, "tarvo play: %s\n", started.error().c_str());
            return 1;
        }
        ownServer = std::move(*started);
    }
    // The store adds the error handler by this registration as it comes up; without it reports go nowhere.
    Tarvo::Lib::RegisterServerLinkComponents();
    Tarvo::StageScene_v2::StageSessionOptions options;
    options.dataDir = engine::Settings::DataDir();
    options.homeDir = home;
    options.seed = o.seed;
    options.replaySeed = o.seeded;
    // The game's clock is virtual and runs ahead of any server's: the request codes follow the wall clock.
    options.wallCodeClock = true;
    options.returning = true;
    options.stage = o.stage;
    options.roomClass = o.roomClass;
    options.viaLobby = !o.stageOnly;
    options.newPlayer = o.newPlayer;
    options.daily = o.daily && !o.stageOnly;
    options.onShow = [quiet](const std::string& what) {
        if (!quiet) std::printf("%s\n", what.c_str());
    };
    Tarvo::StageScene_v2::StageSession session(options);
    if (auto entered = session.Enter(); !entered) {
        std::fprintf(stderr, "tarvo play: %s\n", entered.error().c_str());
        return 1;
    }
    std::printf("stage %d entered: coins %lld\n", o.stage, static_cast<long long>(session.EnteredCoins()));
    std::string saveShown;
    SaveNotice(saveShown, platform::Preferences::Current().SaveFailure());
    const bool progress = quiet && ::isatty(STDERR_FILENO);
    const auto show = [&](int n, const SpinReport& r) {
        if (!quiet) Print(n, r, o.verbose);
        else if (BonusPlayed(r))
            std::printf("spin %d: %s bonus paid %lld\n", n, r.bonus->steps.empty() ? "pick" : "multi",
                        static_cast<long long>(r.bonus->total));
        else if (progress) std::fprintf(stderr, "\rspin %d/%d, coins %lld", n, spins, static_cast<long long>(r.coins));
        SaveNotice(saveShown, r.saveFailure);
    };
    int rc = 0;
    if (o.autoPlay) {
        if (auto all = session.Auto(spins, show); !all) {
            std::fprintf(stderr, "tarvo play: %s\n", all.error().c_str());
            rc = 1;
        }
    } else {
        for (int n = 1; n <= spins; ++n) {
            auto r = session.Spin();
            if (!r) {
                std::fprintf(stderr, "tarvo play: spin %d: %s\n", n, r.error().c_str());
                rc = 1;
                break;
            }
            show(n, *r);
            session.GiveBack(std::move(*r));
        }
    }
    if (progress) std::fputs("\n", stderr);
    // Back to the lobby as a player leaves a stage: a run the last asked spin left under way is played
    // out and shown first, so the lobby's coins are the ones the last spin shown left.
    if (rc == 0 && !o.stageOnly) {
        if (auto back = session.BackToLobby([&](int k, const SpinReport& r) { show(spins + k, r); }); !back) {
            std::fprintf(stderr, "tarvo play: %s\n", back.error().c_str());
            rc = 1;
        } else if (quiet) {
            std::printf("lobby: coins %lld\n", static_cast<long long>(session.Coins()));
        }
    }
    // The player leaves: the game goes to the background, which saves the player and the stage as they
    // stand, and their upload lands before the run ends, so the next run comes back to them.
    if (auto left = session.Leave(); !left) std::fprintf(stderr, "tarvo play: %s\n", left.error().c_str());
    SaveNotice(saveShown, platform::Preferences::Current().SaveFailure());
    // The acts of the whole session, each with how often it went.
    std::string acts;
    for (const auto& [act, n] : session.ActCounts()) acts += " " + std::to_string(act) + " x" + std::to_string(n);
    std::printf("coins %lld; acts sent:%s\n", static_cast<long long>(session.Coins()), acts.c_str());
    return rc;
}

// The stages the lobby offers: those of the shipped game data that have their stage info document.
std::vector<int> OfferedStages(const std::filesystem::path& dataDir) {
    std::vector<int> out;
    std::ifstream in(dataDir / "game_data.json");
    const auto doc = nlohmann::ordered_json::parse(in, nullptr, false);
    const auto list = doc.is_object() ? doc.find("stageInfo") : doc.end();
    if (!doc.is_object() || list == doc.end() || !list->is_array()) return out;
    for (const auto& stage : *list) {
        const auto sno = stage.is_object() ? stage.find("sNo") : stage.end();
        if (!stage.is_object() || sno == stage.end() || !sno->is_number_integer()) continue;
        std::error_code ec;
        const int n = sno->get<int>();
        if (std::filesystem::is_regular_file(Tarvo::Lib::StageDataDir(dataDir, n) / "info.json", ec)) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string StageList(const std::vector<int>& stages) {
    std::string out;
    for (int n : stages) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

// Refuses a stage the lobby does not offer, naming the ones it does.
CLI::Validator OfferedStage(const std::vector<int>& offered) {
    const std::string list = StageList(offered);
    return CLI::Validator(
        [offered, list](std::string& value) -> std::string {
            int n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec == std::errc() && end == value.data() + value.size() &&
                std::find(offered.begin(), offered.end(), n) != offered.end())
                return {};
            return "no stage " + value + " is offered; the playable stages are " + list;
        },
        "", "offered stage");
}

int Simulate(Tarvo::Sim::SimRunOptions options, bool json) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("tarvo-sim-" + std::to_string(::getpid()));
    options.dataDir = engine::Settings::DataDir();
    options.homeDir = home.string();
    // The stage's parts log every spin; a simulation shows only its figures.
    engine::Log::SetEcho(false);
    Tarvo::Sim::PrepareSim(options.homeDir);
    if (::isatty(STDERR_FILENO)) {
        options.progress = [](std::int64_t done, std::int64_t total) {
            constexpr int kWidth = 40;
            const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
            const int filled = static_cast<int>(share * kWidth);
            std::fprintf(stderr, "\r[%s%s] %5.1f %%", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                         std::string(static_cast<std::size_t>(kWidth - filled), ' ').c_str(), 100 * share);
        };
    }
    auto result = Tarvo::Sim::RunSim(options);
    if (options.progress) std::fputs("\n", stderr);
    int rc = 0;
    if (!result) {
        std::fprintf(stderr, "tarvo sim: %s\n", result.error().c_str());
        rc = 1;
    } else {
        Tarvo::Sim::SimHeader h;
        h.stage = options.stage;
        h.seed = options.seed;
        h.threads = options.threads;
        h.roomClass = options.roomClass;
        h.bet = result->tally.rounds > 0 ? result->tally.stake / result->tally.rounds : 0;
        if (json) std::puts(Tarvo::Sim::ReportJson(h, *result).dump(1).c_str());
        else std::fputs(Tarvo::Sim::ReportText(h, *result).c_str(), stdout);
    }
    std::error_code ec;
    platform::Preferences::SetCurrent(nullptr);
    fs::remove_all(home, ec);
    return rc;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tarvo, a social-casino slot game (headless)"};
    app.require_subcommand(0, 1);
    app.option_defaults()->always_capture_default();
    const std::vector<int> offered = OfferedStages(engine::Settings::DataDir());
    const std::string offeredText = offered.empty() ? "none found" : StageList(offered);
    CLI::App* play = app.add_subcommand("play", "pick a stage in the lobby, spin, and go back to the lobby");
    PlayOptions playOptions;
    play->add_option("--spins", playOptions.spins, "spins to make")->check(CLI::Range(1, 1000000));
    CLI::Option* seed = play->add_option("--seed", playOptions.seed, "seed of the game's random draws");
    play->add_flag("--auto", playOptions.autoPlay, "spin in auto play");
    play->add_flag("--quiet", playOptions.quiet, "print only the totals (and a progress line on a terminal)");
    play->add_flag("--verbose", playOptions.verbose, "show every line of the game's log on standard error");
    play->add_option("--stage", playOptions.stage, "the stage to pick in the lobby (offered: " + offeredText + ")")
        ->check(OfferedStage(offered));
    play->add_option("--class", playOptions.roomClass, "the room class to join (0 to 2)")->check(CLI::Range(0, 2));
    play->add_option("--home", playOptions.home,
                     "the folder the player lives in (default: the XDG data folder, ~/.local/share/tarvo)");
    play->add_flag("--new-player", playOptions.newPlayer, "start afresh: drop the player the home folder keeps");
    play->add_flag("--stage-only", playOptions.stageOnly,
                   "skip the lobby: open the stage in the room class straight away");
    play->add_flag("--daily", playOptions.daily,
                   "in the lobby, take the daily popups, collect the timed coins and spin the daily wheel first");
    play->add_option("--web-server", playOptions.webServer,
                     "base address of an outside game web server (default: setting \"web_server\", else the "
                     "run's own)");

    CLI::App* serve = app.add_subcommand("web-server", "run the game web server on its own, for several games");
    Tarvo::App::ServeOptions serveOptions;
    serveOptions.dataDir = engine::Settings::DataDir();
    serve->add_option("--port", serveOptions.port, "port on 127.0.0.1 (0: one the system picks)")
        ->check(CLI::Range(0, 65535));
    serve->add_option("--db", serveOptions.database, "the SQLite file of the players' records")->required();
    serve->add_option("--ca-file", serveOptions.caFile,
                      "where the server's certificate goes for the games' \"http_ca_file\" (default: beside the "
                      "database)");
    serve->add_option("--srv", serveOptions.serverId, "the server's identifier in its replies");

    CLI::App* sim = app.add_subcommand("sim", "play a stage's math headless on every core and print its figures");
    Tarvo::Sim::SimRunOptions simOptions;
    simOptions.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool json = false;
    sim->add_option("--spins", simOptions.spins, "paid spins to play (each with its free spins and respins)")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1} << 40));
    sim->add_option("--seed", simOptions.seed, "seed of the run; a seed and a thread count repeat the figures");
    sim->add_option("--threads", simOptions.threads, "threads, one engine each (default: every core)")
        ->check(CLI::Range(1, 1024));
    sim->add_option("--stage", simOptions.stage, "stage number (offered: " + offeredText + ")")
        ->check(OfferedStage(offered));
    sim->add_option("--class", simOptions.roomClass, "room class (0 to 2)")->check(CLI::Range(0, 2));
    sim->add_option("--bet", simOptions.betLevel, "bet level (0 to 3; default: the level the stage starts with)")
        ->check(CLI::Range(0, 3));
    sim->add_flag("--json", json, "print one JSON object");
    const Tarvo::Tool::ToolCommands tools(app);
    CLI11_PARSE(app, argc, argv);
    if (auto rc = tools.Run()) return *rc;
    playOptions.seeded = seed->count() > 0;
    if (*play) return Play(playOptions);
    if (*serve) return Tarvo::App::ServeWebServer(serveOptions);
    if (*sim) return Simulate(simOptions, json);
    std::fputs(app.help().c_str(), stdout);
    return 0;
}
