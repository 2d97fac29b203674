// Where a presented spin's heap allocations come from: the sample stage entered and warmed up, then every
// allocation of the traced spins recorded with its call stack, on every thread. Prints the stacks that
// allocate most, per spin, symbolized by llvm-symbolizer when it is installed (else as raw addresses).
// With "lobby" the stage is entered as `tarvo play` enters it: through the title and the lobby, with the
// run's own game web server in the process ("direct" enters the stage alone); a stage number after it picks
// the stage (the plain sample stage 1300 unless told).
//   alloc_sites [spins=200] [frames=14] [top=40] [lobby|direct] [stage=1300]
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include "app/WebServerRun.h"
#include "app/harness/StageSession.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "server_link/ServerLinkComponents.h"

namespace {

constexpr int kDepth = 24;
using Stack = std::array<void*, kDepth>;

struct StackHash {
    std::size_t operator()(const Stack& s) const noexcept {
        std::size_t h = 1469598103934665603ull;
        for (void* p : s) h = (h ^ reinterpret_cast<std::uintptr_t>(p)) * 1099511628211ull;
        return h;
    }
};

std::atomic<bool> gTracing{false};
std::mutex gSitesMutex;
thread_local bool tInside = false;
std::unordered_map<Stack, long, StackHash>* gSites = nullptr;
long gTotal = 0;

void Record() {
    if (!gTracing.load(std::memory_order_relaxed) || tInside) return;
    tInside = true;
    Stack s{};
    void* raw[kDepth + 2];
    const int n = backtrace(raw, kDepth + 2);
    // Leave out Record and operator new.
    for (int i = 2; i < n; ++i) s[static_cast<std::size_t>(i - 2)] = raw[i];
    {
        std::lock_guard lock(gSitesMutex);
        ++(*gSites)[s];
        ++gTotal;
    }
    tInside = false;
}

// "function at file:line" of every address, from llvm-symbolizer; empty where it gave nothing.
std::vector<std::string> Symbolize(const std::vector<void*>& addresses) {
    std::string input;
    for (void* a : addresses) {
        Dl_info info{};
        char line[512];
        if (dladdr(a, &info) && info.dli_fname && info.dli_fname[0]) {
            const auto offset = reinterpret_cast<std::uintptr_t>(a) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
            // The return address points past the call: one byte back is inside it.
            std::snprintf(line, sizeof line, "%s 0x%zx\n", info.dli_fname, static_cast<std::size_t>(offset - 1));
        } else {
            char self[256] = {};
            const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
            const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
            std::snprintf(line, sizeof line, "%s 0x%zx\n", n > 0 ? self : "/proc/self/exe",
                          static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(a) - base - 1));
        }
        input += line;
    }
    char path[] = "/tmp/alloc_sites_XXXXXX";
    const int fd = mkstemp(path);
    std::vector<std::string> names(addresses.size());
    if (fd < 0) return names;
    const bool written = write(fd, input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(fd);
    std::string out;
    const std::string cmd = "llvm-symbolizer --demangle --functions=short --inlining=false < " + std::string(path) +
                            " 2>/dev/null";
    if (FILE* p = written ? popen(cmd.c_str(), "r") : nullptr) {
        char buf[4096];
        std::size_t got = 0;
        while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
        pclose(p);
    }
    std::remove(path);
    // One block per address: the function, then file:line:column, then an empty line.
    std::size_t k = 0, at = 0;
    while (k < names.size() && at < out.size()) {
        const std::size_t end = out.find("\n\n", at);
        const std::string block = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? out.size() : end + 2;
        const std::size_t nl = block.find('\n');
        std::string fn = block.substr(0, nl), where = nl == std::string::npos ? "" : block.substr(nl + 1);
        if (const auto src = where.rfind("/src/"); src != std::string::npos) where = where.substr(src + 1);
        if (fn.size() > 90) fn = fn.substr(0, 90) + "...";
        names[k++] = fn + "  " + where;
    }
    return names;
}

} // namespace

void* operator new(std::size_t size) {
    Record();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    Record();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    const int spins = argc > 1 ? std::atoi(argv[1]) : 200;
    const int frames = std::min(argc > 2 ? std::atoi(argv[2]) : 14, kDepth); // no deeper than a stack is kept
    const int top = argc > 3 ? std::atoi(argv[3]) : 40;
    const bool lobby = argc > 4 && std::strcmp(argv[4], "lobby") == 0;
    const int stage = argc > 5 ? std::atoi(argv[5]) : 1300;
    engine::Log::SetEcho(false);
    Tarvo::StageScene_v2::StageSessionOptions o;
    o.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.homeDir = (std::filesystem::temp_directory_path() / ("tarvo-alloc-sites-" + std::to_string(::getpid()))).string();
    o.seed = 7;
    o.stage = stage;
    static std::unordered_map<Stack, long, StackHash> sites;
    gSites = &sites;
    sites.reserve(1 << 16);
    {
        std::unique_ptr<webserver::WebServer> server; // outlives the session
        if (lobby) {
            std::error_code made;
            std::filesystem::create_directories(o.homeDir, made);
            engine::Application::SetPersistentDataPath(o.homeDir);
            auto started = Tarvo::App::StartRunWebServer(o.homeDir);
            if (!started) {
                std::fprintf(stderr, "alloc_sites: %s\n", started.error().c_str());
                return 1;
            }
            server = std::move(*started);
            Tarvo::Lib::RegisterServerLinkComponents();
            o.replaySeed = true;
            o.wallCodeClock = true;
            o.returning = true;
            o.viaLobby = true;
        }
        Tarvo::StageScene_v2::StageSession s(o);
        if (auto entered = s.Enter(); !entered) {
            std::fprintf(stderr, "alloc_sites: %s\n", entered.error().c_str());
            return 1;
        }
        // Each report goes back once read, as `tarvo play` hands it back.
        const auto spin = [&s] {
            auto r = s.Spin();
            if (r) s.GiveBack(std::move(*r));
            return static_cast<bool>(r);
        };
        for (int i = 0; i < 200; ++i)
            if (!spin()) return 1;
        gTracing = true;
        for (int i = 0; i < spins; ++i)
            if (!spin()) return 1;
        gTracing = false;
    }
    std::error_code ec;
    std::filesystem::remove_all(o.homeDir, ec);

    std::vector<std::pair<Stack, long>> sorted(sites.begin(), sites.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::printf("%.1f allocations per presented spin over %d spins, %zu stacks\n", static_cast<double>(gTotal) / spins,
                spins, sorted.size());
    std::vector<void*> addresses;
    std::unordered_map<void*, std::size_t> index;
    for (const auto& [stack, count] : sorted)
        for (void* a : stack)
            if (a && index.emplace(a, addresses.size()).second) addresses.push_back(a);
    const std::vector<std::string> names = Symbolize(addresses);
    auto name = [&](void* a) -> const std::string& { return names[index.at(a)]; };
    // The allocating site: the first two frames of the game's own sources.
    std::unordered_map<std::string, long> bySite;
    for (const auto& [stack, count] : sorted) {
        std::string site;
        int taken = 0;
        for (void* a : stack) {
            if (!a) break;
            const std::string& n = name(a);
            if (n.find("  src/") == std::string::npos) continue;
            site += (taken ? "\n      <- " : "") + n;
            if (++taken == 2) break;
        }
        bySite[site] += count;
    }
    std::vector<std::pair<std::string, long>> sites2(bySite.begin(), bySite.end());
    std::sort(sites2.begin(), sites2.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::printf("\nby site:\n");
    for (std::size_t i = 0; i < std::min(sites2.size(), static_cast<std::size_t>(top)); ++i)
        std::printf("%7.2f  %s\n", static_cast<double>(sites2[i].second) / spins, sites2[i].first.c_str());
    std::printf("\nby stack:\n");
    for (std::size_t i = 0; i < std::min(sorted.size(), static_cast<std::size_t>(top)); ++i) {
        std::printf("\n%.2f per spin\n", static_cast<double>(sorted[i].second) / spins);
        for (int f = 0; f < frames && sorted[i].first[static_cast<std::size_t>(f)]; ++f)
            std::printf("   %s\n", name(sorted[i].first[static_cast<std::size_t>(f)]).c_str());
    }
    return 0;
}
