// The presented spin as `tarvo play` makes it: the title, the guest's sign-in and the lobby with the run's
// own game web server in the process, the stage picked in the lobby, then spins by taps. Printed for
// stages 1300 and 100 beside their goals: CPU time per spin (user and system, every thread: the uploads'
// client and the web server's threads too) and heap allocations per spin (every thread, operator new),
// over the spins after the first ones. Each stage runs in a fresh process of its own.
//   play_spin [spins=2000]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BenchAllocations.h"
#include "app/WebServerRun.h"
#include "app/harness/StageSession.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "server_link/ServerLinkComponents.h"

extern char** environ;

namespace {

constexpr double kGoalMs = 0.25;
constexpr double kGoalAllocations = 100;
constexpr int kWarmSpins = 20;

double CpuMs() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto ms = [](const timeval& t) {
        return 1e3 * static_cast<double>(t.tv_sec) + 1e-3 * static_cast<double>(t.tv_usec);
    };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

int Once(int stage, int spins) {
    namespace fs = std::filesystem;
    const fs::path home = fs::temp_directory_path() /
                          ("tarvo-bench-play-" + std::to_string(stage) + "-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(home, ec);
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(home.string());
    int rc = 0;
    {
        auto server = Tarvo::App::StartRunWebServer(home.string());
        if (!server) {
            std::fprintf(stderr, "play_spin: %s\n", server.error().c_str());
            return 1;
        }
        Tarvo::Lib::RegisterServerLinkComponents();
        Tarvo::StageScene_v2::StageSessionOptions o;
        o.dataDir = engine::Settings::DataDir();
        o.homeDir = home.string();
        o.seed = 7;
        o.replaySeed = true;
        o.wallCodeClock = true;
        o.returning = true;
        o.viaLobby = true;
        o.stage = stage;
        Tarvo::StageScene_v2::StageSession s(o);
        if (auto entered = s.Enter(); !entered) {
            std::fprintf(stderr, "play_spin: stage %d: %s\n", stage, entered.error().c_str());
            return 1;
        }
        for (int i = 0; i < kWarmSpins && rc == 0; ++i)
            if (auto r = s.Spin(); !r) rc = 1;
            else s.GiveBack(std::move(*r));
        const double cpu0 = CpuMs();
        const long allocs0 = BenchAllocations();
        long frames = 0;
        for (int i = 0; i < spins && rc == 0; ++i) {
            auto r = s.Spin();
            if (!r) {
                std::fprintf(stderr, "play_spin: stage %d spin %d: %s\n", stage, i + 1, r.error().c_str());
                rc = 1;
                break;
            }
            frames += r->frames;
            s.GiveBack(std::move(*r));
        }
        const double ms = (CpuMs() - cpu0) / spins;
        const double allocs = static_cast<double>(BenchAllocations() - allocs0) / spins;
        if (rc == 0)
            std::printf("stage %4d: %6.3f ms CPU a spin (goal <= %.2f: %s), %6.1f allocations a spin (goal <= %.0f: "
                        "%s), %.1f frames a spin, %d spins\n",
                        stage, ms, kGoalMs, ms <= kGoalMs ? "met" : "MISSED", allocs, kGoalAllocations,
                        allocs <= kGoalAllocations ? "met" : "MISSED", static_cast<double>(frames) / spins, spins);
    }
    fs::remove_all(home, ec);
    return rc;
}

bool Spawn(const char* self, int stage, int spins) {
    std::string onceArg = "--once", stageArg = std::to_string(stage), spinsArg = std::to_string(spins);
    char* args[] = {const_cast<char*>(self), onceArg.data(), stageArg.data(), spinsArg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], "--once") == 0) return Once(std::atoi(argv[2]), std::atoi(argv[3]));
    const int spins = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 2000;
    double load[3] = {};
    if (getloadavg(load, 3) < 0) load[0] = -1;
    std::printf("presented spins through the lobby, as `tarvo play` makes them (seed 7, after %d spins), load "
                "average %.1f:\n",
                kWarmSpins, load[0]);
    std::fflush(stdout);
    int rc = 0;
    for (int stage : {1300, 100})
        if (!Spawn(argv[0], stage, spins)) rc = 1;
    return rc;
}
