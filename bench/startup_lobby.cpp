// Start-up through the title and the lobby, as `tarvo play` runs it: CPU time (user and system, every
// thread) from the process's start to (a) the lobby shown (the title, the guest's sign-in, first.php on
// the run's own game web server over loopback, the lobby bundles kept) and (b) the first playable spin of
// stage 100 entered from the lobby (icon tap, room class, loading scene, stage). A first run fetches the
// bundles into the home folder; each measured run is a fresh process (the bench runs itself again with
// --once) on that same home folder. Printed: best and median, and where the time goes (the process's
// CPU at steps of the way and at the game's own log lines). --verbose-log prints every log line's CPU.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "BenchAllocations.h"
#include "app/RunLog.h"
#include "app/WebServerRun.h"
#include "app/harness/StageSession.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "server_link/ServerLinkComponents.h"

extern char** environ;

namespace {

double Ms(const timeval& t) { return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec); }

// The process's CPU so far (every thread, the ended ones too): user, system.
std::pair<double, double> Rusage() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return {Ms(r.ru_utime), Ms(r.ru_stime)};
}

double WallMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return 1e3 * static_cast<double>(ts.tv_sec) + 1e-6 * static_cast<double>(ts.tv_nsec);
}

// The main thread's own CPU so far (the rest went to the web server's, the HTTP client's and the
// loader's threads).
double MainThreadMs() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return Ms(r.ru_utime) + Ms(r.ru_stime);
}

// A mark on the way: its name, user and system CPU, wall time since main, the main thread's CPU (-1 for a
// mark made on another thread), the heap allocations so far (every thread).
struct Mark {
    std::string name;
    double user = 0, sys = 0, wall = 0, main = -1, allocs = 0;
};

// One fresh process on `home`: prints one "mark <user> <sys> <wall> <name>" line per step.
int Once(const std::string& home, bool logLines) {
    const double wall0 = WallMs();
    const pid_t mainThread = ::gettid();
    std::vector<Mark> marks;
    std::mutex mutex;
    const auto mark = [&](const std::string& name) {
        const auto [u, s] = Rusage();
        const double own = ::gettid() == mainThread ? MainThreadMs() : -1;
        const auto allocs = static_cast<double>(BenchAllocations());
        std::lock_guard lock(mutex);
        marks.push_back({name, u, s, WallMs() - wall0, own, allocs});
    };
    mark("main");
    int rc = 0;
    {
        Tarvo::App::RunLog log(false);
        engine::Application::SetPersistentDataPath(home);
        (void)log.OpenFile((std::filesystem::path(home) / "tarvo.log").string());
        // Every game log line, with the CPU as it was written (the first 60 characters name it).
        engine::Log::HookId hook = 0;
        if (logLines)
            hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType) {
                mark("log: " + text.substr(0, 60));
            });
        auto server = Tarvo::App::StartRunWebServer(home);
        if (!server) {
            std::fprintf(stderr, "startup_lobby: %s\n", server.error().c_str());
            return 1;
        }
        mark("web server up");
        Tarvo::Lib::RegisterServerLinkComponents();
        Tarvo::StageScene_v2::StageSessionOptions o;
        o.dataDir = engine::Settings::DataDir();
        o.homeDir = home;
        o.seed = 7;
        o.returning = true;
        o.viaLobby = true;
        o.onShow = [&](const std::string& what) {
            if (what.starts_with("lobby:") || what.starts_with("popup:") || what.starts_with("loading:"))
                mark(what.substr(0, what.find(':')) + " shown");
        };
        {
            Tarvo::StageScene_v2::StageSession s(o);
            if (auto entered = s.Enter(); !entered) {
                std::fprintf(stderr, "startup_lobby: %s\n", entered.error().c_str());
                rc = 1;
            }
            mark("stage playable");
            engine::Log::RemoveHook(hook);
        }
        mark("session ended");
    }
    mark("web server ended");
    for (const Mark& m : marks)
        std::printf("mark %.3f %.3f %.3f %.3f %.0f %s\n", m.user, m.sys, m.wall, m.main, m.allocs, m.name.c_str());
    return rc;
}

struct Run {
    std::vector<Mark> marks;
    double childUser = 0, childSys = 0; // the whole process, as its parent sees it
    [[nodiscard]] const Mark* Find(const std::string& name) const {
        for (const Mark& m : marks)
            if (m.name == name) return &m;
        return nullptr;
    }
};

bool Spawn(const char* self, const std::string& home, bool logLines, Run& run) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string onceArg = "--once", homeArg = home, logArg = logLines ? "--log-lines" : "--no-log-lines";
    char* args[] = {const_cast<char*>(self), onceArg.data(), homeArg.data(), logArg.data(), nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (!spawned) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    rusage r{};
    wait4(pid, &status, 0, &r);
    run.childUser = Ms(r.ru_utime);
    run.childSys = Ms(r.ru_stime);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        Mark m;
        int used = 0;
        if (std::sscanf(line.c_str(), "mark %lf %lf %lf %lf %lf %n", &m.user, &m.sys, &m.wall, &m.main, &m.allocs,
                        &used) == 5) {
            m.name = line.substr(static_cast<std::size_t>(used));
            run.marks.push_back(m);
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.Find("stage playable");
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Best(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

double Cpu(const Mark* m) { return m ? m->user + m->sys : 0; }

} // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], "--once") == 0) return Once(argv[2], std::strcmp(argv[3], "--log-lines") == 0);
    const bool verboseLog = argc > 1 && std::strcmp(argv[1], "--verbose-log") == 0;
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() / ("tarvo-bench-lobby-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(home, ec);
    // The first run fetches the lobby bundles and makes the player; the measured runs keep both.
    Run first;
    if (!Spawn(argv[0], home.string(), false, first)) {
        std::fprintf(stderr, "startup_lobby: the first run did not reach the stage\n");
        return 1;
    }
    constexpr int kRuns = 5;
    std::vector<Run> runs;
    for (int i = 0; i < kRuns; ++i) {
        Run r;
        if (!Spawn(argv[0], home.string(), false, r)) {
            std::fprintf(stderr, "startup_lobby: run %d did not reach the stage\n", i + 1);
            return 1;
        }
        runs.push_back(r);
    }
    // One more, with a mark at every log line, for where the time goes (the marks cost a little).
    Run traced;
    const bool haveTrace = Spawn(argv[0], home.string(), true, traced);
    fs::remove_all(home, ec);

    double load[3] = {};
    if (getloadavg(load, 3) < 0) load[0] = -1;
    std::printf("start-up through the title and the lobby (bundles kept), %d fresh processes, CPU time\n"
                "(user+sys, every thread), load average %.1f on %ld cores:\n",
                kRuns, load[0], sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("  %-44s %8s %8s\n", "", "best", "median");
    const auto row = [&](const char* label, auto value) {
        std::vector<double> v;
        for (const Run& r : runs) v.push_back(value(r));
        std::printf("  %-44s %8.1f %8.1f ms\n", label, Best(v), Median(v));
        return Median(v);
    };
    row("before main (loader, libraries, ctors)", [](const Run& r) { return Cpu(r.Find("main")); });
    row("main to the web server up", [](const Run& r) { return Cpu(r.Find("web server up")) - Cpu(r.Find("main")); });
    const double lobby = row("(a) to the lobby shown", [](const Run& r) { return Cpu(r.Find("lobby shown")); });
    row("    of it the main thread's", [](const Run& r) {
        const Mark* m = r.Find("lobby shown");
        return m ? m->main : 0;
    });
    row("    lobby to the room class popup",
        [](const Run& r) { return Cpu(r.Find("popup shown")) - Cpu(r.Find("lobby shown")); });
    row("    popup to the loading scene",
        [](const Run& r) { return Cpu(r.Find("loading shown")) - Cpu(r.Find("popup shown")); });
    row("    loading scene to the stage playable",
        [](const Run& r) { return Cpu(r.Find("stage playable")) - Cpu(r.Find("loading shown")); });
    const double playable = row("(b) to the first playable spin of stage 100",
                                [](const Run& r) { return Cpu(r.Find("stage playable")); });
    row("    of it the main thread's", [](const Run& r) {
        const Mark* m = r.Find("stage playable");
        return m ? m->main : 0;
    });
    row("    of it system time", [](const Run& r) {
        const Mark* m = r.Find("stage playable");
        return m ? m->sys : 0;
    });
    row("    wall time to it", [](const Run& r) {
        const Mark* m = r.Find("stage playable");
        return m ? m->wall : 0;
    });
    {
        // Every thread's, the run's own web server included.
        std::vector<double> v;
        for (const Run& r : runs) {
            const Mark* from = r.Find("lobby shown");
            const Mark* to = r.Find("stage playable");
            v.push_back(from && to ? to->allocs - from->allocs : 0);
        }
        std::printf("  %-44s %8.0f %8.0f allocations\n", "lobby shown to the stage playable, heap", Best(v), Median(v));
    }
    row("teardown (session, web server)",
        [](const Run& r) { return Cpu(r.Find("web server ended")) - Cpu(r.Find("stage playable")); });
    row("whole process (the parent's wait4)", [](const Run& r) { return r.childUser + r.childSys; });
    std::printf("  first run (fetches the bundles, new player): %.1f ms to the lobby, %.1f ms to the stage\n",
                Cpu(first.Find("lobby shown")), Cpu(first.Find("stage playable")));
    std::printf("  target: <= 20 ms of CPU to a playable stage: %s (median %.1f ms; lobby %.1f ms)\n",
                playable <= 20 ? "met" : "MISSED", playable, lobby);

    if (!haveTrace) return 0;
    // Where the time goes: the CPU between one log line and the next, the largest steps first.
    std::printf("\nwhere the time goes (one traced run, CPU before each mark since the one before):\n");
    std::vector<std::pair<double, std::string>> steps;
    for (std::size_t i = 1; i < traced.marks.size(); ++i) {
        const double d = Cpu(&traced.marks[i]) - Cpu(&traced.marks[i - 1]);
        steps.emplace_back(d, traced.marks[i].name);
        if (verboseLog)
            std::printf("  %8.1f ms cpu %8.1f ms wall  +%6.1f  %s\n", Cpu(&traced.marks[i]), traced.marks[i].wall, d,
                        traced.marks[i].name.c_str());
    }
    std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < steps.size() && i < 15; ++i)
        std::printf("  %7.1f ms  %s\n", steps[i].first, steps[i].second.c_str());
    return 0;
}
