// The spin math's identity: runs every stored seeded run (a million spins each of the sample stage and
// the 20-line and 243-ways benchmark stages, and the tests' short runs, the engine-v1 sample stages among
// them) and prints each run digest beside
// the stored one. Exits 1 when any differs. --quick runs only the short ones, --only STAGE one stage's; --dump DIR
// writes every spin's digest, one line each, to DIR/<stage>-<spins>.txt, so two builds' dumps show the first spin where
// they part.
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/SimDriver.h"
#include "app/identity/SpinIdentity.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    std::string dump, only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        else if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) dump = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--quick] [--only STAGE] [--dump DIR]\n", argv[0]);
            return 2;
        }
    }
    engine::Log::SetEcho(false);
    const auto home = std::filesystem::temp_directory_path() / ("tarvo-identity-" + std::to_string(::getpid()));
    Tarvo::Sim::PrepareSim(home.string());
    int differs = 0;
    for (const auto& stored : Tarvo::Identity::StoredDigests()) {
        if (quick && stored.spins > 100000) continue;
        if (!only.empty() && only != StageName(stored.stage)) continue;
        Tarvo::Identity::IdentityOptions o;
        o.stage = stored.stage;
        o.spins = stored.spins;
        o.seed = stored.seed;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        std::FILE* out = nullptr;
        if (!dump.empty()) {
            std::filesystem::create_directories(dump);
            const auto path = std::filesystem::path(dump) /
                              (std::string(StageName(stored.stage)) + "-" + std::to_string(stored.spins) + ".txt");
            out = std::fopen(path.c_str(), "w");
            o.onSpin = [out](std::int64_t k, std::uint64_t d) {
                std::fprintf(out, "%" PRId64 " %016" PRIx64 "\n", k, d);
            };
        }
        const double cpu = CpuSeconds();
        auto run = Tarvo::Identity::RunIdentity(o);
        const double spent = CpuSeconds() - cpu;
        if (out) std::fclose(out);
        if (!run) {
            std::printf("%-8s %8" PRId64 " spins, seed %d: %s\n", StageName(stored.stage), stored.spins, stored.seed,
                        run.error().c_str());
            ++differs;
            continue;
        }
        const bool same = run->digest == stored.digest;
        differs += same ? 0 : 1;
        std::printf("%-8s %8" PRId64 " spins, seed %d: %016" PRIx64 " stored %016" PRIx64 " %s (%.2f s of CPU, %.0f "
                    "ns per spin)\n",
                    StageName(stored.stage), stored.spins, stored.seed, run->digest, stored.digest,
                    same ? "same" : "DIFFERS", spent, 1e9 * spent / static_cast<double>(stored.spins));
    }
    platform::Preferences::SetCurrent(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return differs ? 1 : 0;
}
