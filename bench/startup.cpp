// Start-up: CPU time from the process's start to the first playable spin of the sample stage (the session
// entered: the store, the server, a new player and the stage's scene up, the spin button ready), and the
// part of it spent before main (the dynamic loader with every library the executable links, and the
// static constructors). Each figure is the median of fresh processes: the bench runs itself again with
// --once for every sample. It also says whether the network library, a picture decoder or the locale data
// was loaded by then (none should be: the stage-only way makes no request and decodes no picture, and
// reads no locale data on a machine without a locale).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <link.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "app/harness/StageSession.h"
#include "engine/base/Log.h"

extern char** environ;

namespace {

// Whether a library whose file name holds `stem` is mapped in this process.
bool Mapped(const char* stem) {
    struct Look {
        const char* stem;
        bool found;
    } look{stem, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* l = static_cast<Look*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, l->stem)) l->found = true;
            return 0;
        },
        &look);
    return look.found;
}

double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return 1e3 * static_cast<double>(ts.tv_sec) + 1e-6 * static_cast<double>(ts.tv_nsec);
}

// One fresh process: prints "<before main> <to the first playable spin>" in milliseconds of CPU, then 1
// when libcurl, a picture decoder or ICU is in the process at that spin.
int Once() {
    const double atMain = ProcessCpuMs();
    engine::Log::SetEcho(false);
    Tarvo::StageScene_v2::StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = (std::filesystem::temp_directory_path() / ("tarvo-bench-startup-" + std::to_string(::getpid())))
                    .string();
    o.seed = 7;
    o.stage = 1300; // the plain sample stage
    double playable = 0;
    bool curl = false;
    {
        Tarvo::StageScene_v2::StageSession s(o);
        if (auto entered = s.Enter(); !entered) {
            std::fprintf(stderr, "startup: %s\n", entered.error().c_str());
            return 1;
        }
        playable = ProcessCpuMs();
        for (const char* lib : {"libcurl", "libpng", "libturbojpeg", "libicu"}) curl = curl || Mapped(lib);
    }
    std::error_code ec;
    std::filesystem::remove_all(o.homeDir, ec);
    std::printf("%.3f %.3f %d\n", atMain, playable, curl ? 1 : 0);
    return 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return Once();
    constexpr int kRuns = 9;
    std::vector<double> beforeMain, playable;
    int curlRuns = 0;
    for (int i = 0; i < kRuns; ++i) {
        int out[2];
        if (pipe(out) != 0) return 1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char once[] = "--once";
        char* args[] = {argv[0], once, nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, args, environ) != 0) return 1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char line[128] = {};
        const ssize_t n = read(out[0], line, sizeof line - 1);
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        double a = 0, b = 0;
        int curl = 0;
        if (n <= 0 || std::sscanf(line, "%lf %lf %d", &a, &b, &curl) != 3) {
            std::fprintf(stderr, "startup: run %d gave no figures\n", i);
            return 1;
        }
        beforeMain.push_back(a);
        playable.push_back(b);
        curlRuns += curl;
    }
    std::printf("start-up of the sample stage, median of %d fresh processes, CPU time:\n", kRuns);
    std::printf("  before main (loader, libraries, static constructors): %6.1f ms\n", Median(beforeMain));
    std::printf("  to the first playable spin:                           %6.1f ms   target <= 20 ms: %s\n",
                Median(playable), Median(playable) <= 20 ? "met" : "MISSED");
    std::printf("  network, picture or locale library loaded by then:    %s\n", curlRuns ? "yes" : "no");
    return 0;
}
