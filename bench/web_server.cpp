// The local game web server on loopback over TLS, through the game's HTTP client: one first.php and one
// usr.php round trip, and the load of 200 clients at once (each signs in and uploads its player record;
// a failed reply of any of them is reported, not just counted). Prints the median and 99th percentile
// of the round trips, the time the 200 take, the acknowledged uploads per second under load beside
// their goals, and the server's start and its TLS identity alone, the identity made or kept.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "core/json/JsonText.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "platform/crypto/Crypto.h"
#include "platform/net/HttpClient.h"
#include "web_server/RequestCode.h"
#include "web_server/WebServer.h"

namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string Code(const std::string& source) {
    return webserver::RequestCode(source, engine::Clock::UnixSeconds() / 60);
}

// A server of its own in a scratch folder, trusted by the client through the CA setting.
struct Bench {
    fs::path dir = fs::temp_directory_path() / ("tarvo-bench-web-" + std::to_string(::getpid()));
    std::unique_ptr<webserver::WebServer> server;
    platform::HttpClient client;

    Bench() {
        engine::Log::SetEcho(false);
        fs::remove_all(dir);
        fs::create_directories(dir);
        webserver::WebServerOptions o;
        o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.service.databasePath = (dir / "records.db").string();
        o.caFile = (dir / "ca.pem").string();
        auto started = webserver::WebServer::Start(o);
        if (started) server = std::move(*started);
        engine::Settings::Set("http_ca_file", o.caFile);
    }
    ~Bench() {
        client.Shutdown();
        server.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string Page(const std::string& name) const { return server->BaseUrl() + "tarvo/release/" + name + ".php"; }

    platform::HttpRequestPtr First(const std::string& uuid, const std::string& uniq) {
        const Json j = {{"pf", "lu"}, {"uuid", uuid},       {"uid", 0},           {"uniq", uniq},
                        {"base", 3},  {"ver", "202401011"}, {"code", Code(uuid)}, {"regid", uuid}};
        return client.PostMultipart(Page("first"), {{"json", j.dump()}}, {.timeoutMs = 30000});
    }
    platform::HttpRequestPtr Usr(int uid, const std::string& uniq, int coins) {
        const std::string json = "{\"usr\":{\"uInfo\":{\"uid\":" + std::to_string(uid) +
                                 ",\"coin\":" + std::to_string(coins) + "}}}";
        const std::string md5 = platform::crypto::Md5Hex(json);
        return client.PostForm(
            Page("usr"),
            {{"code", Code(md5)}, {"uid", std::to_string(uid)}, {"uniq", uniq}, {"json", json}, {"md5", md5}},
            {.timeoutMs = 30000});
    }
};

// The reply's JSON when it is the game's success reply with a matching digest.
std::optional<Json> Good(const platform::HttpRequestPtr& req) {
    if (!req->Wait(60s) || req->responseCode() != 200) return std::nullopt;
    const std::string& body = req->text();
    const auto sep = body.find("@KQ@");
    if (sep == std::string::npos || body.substr(sep + 4) != platform::crypto::Md5Hex(body.substr(0, sep)))
        return std::nullopt;
    Json j = Tarvo::Lib::JsonText::ParseOrDiscarded(body.substr(0, sep));
    if (!j.is_object() || !j.value("result", false)) return std::nullopt;
    return j;
}

// "<what> <figure> (goal <op> <goal>: met)", or "MISSED".
std::string Beside(const char* what, double figure, const char* op, double goal, bool met) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %.0f (goal %s %.0f: %s)", what, figure, op, goal, met ? "met" : "MISSED");
    return text;
}

void Percentiles(benchmark::State& state, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_FirstRoundTrip(benchmark::State& state) {
    Bench b;
    if (!b.server) return state.SkipWithError("the server did not start");
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = Good(b.First("bench-first", std::to_string(++n))).has_value();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!ok) return state.SkipWithError("a failed first.php reply");
    }
    Percentiles(state, ms);
}
BENCHMARK(BM_FirstRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_UsrRoundTrip(benchmark::State& state) {
    Bench b;
    if (!b.server) return state.SkipWithError("the server did not start");
    const auto login = Good(b.First("bench-usr", "1"));
    if (!login) return state.SkipWithError("no sign-in");
    const int uid = (*login)["data"]["uid"];
    std::vector<double> ms;
    int coins = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = Good(b.Usr(uid, "1", ++coins)).has_value();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!ok) return state.SkipWithError("a failed usr.php reply");
    }
    Percentiles(state, ms);
}
BENCHMARK(BM_UsrRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(200);

// 200 clients at once: every one signs in, then every one uploads; not one reply may fail.
void BM_TwoHundredClientsAtOnce(benchmark::State& state) {
    constexpr int kClients = 200;
    Bench b;
    if (!b.server) return state.SkipWithError("the server did not start");
    int round = 0;
    long failed = 0;
    const long handshakesBefore = b.server->Handshakes();
    const long resumedBefore = b.server->ResumedHandshakes();
    for (auto _ : state) {
        ++round;
        const std::string uniq = std::to_string(round);
        std::vector<platform::HttpRequestPtr> logins;
        for (int c = 0; c < kClients; ++c) logins.push_back(b.First("load-" + std::to_string(c), uniq));
        std::vector<int> uids;
        for (const auto& r : logins)
            if (auto j = Good(r)) uids.push_back((*j)["data"]["uid"]);
        failed += kClients - static_cast<long>(uids.size());
        std::vector<platform::HttpRequestPtr> uploads;
        for (const int uid : uids) uploads.push_back(b.Usr(uid, uniq, round));
        for (const auto& r : uploads) failed += Good(r) ? 0 : 1;
    }
    state.counters["clients"] = kClients;
    state.counters["failed_replies"] = static_cast<double>(failed);
    // The connections of the first round are new; later rounds reuse them.
    state.counters["tls_handshakes"] = static_cast<double>(b.server->Handshakes() - handshakesBefore);
    state.counters["tls_resumed"] = static_cast<double>(b.server->ResumedHandshakes() - resumedBefore);
    if (failed > 0) state.SkipWithError("replies failed under the load of 200 clients");
}
BENCHMARK(BM_TwoHundredClientsAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 signed-in clients, each with one usr.php upload in flight at a time and the next sent as soon as
// its reply comes, for a few seconds: the acknowledged uploads per second and the round trips' spread.
void BM_UploadsUnderLoad(benchmark::State& state) {
    constexpr int kClients = 200;
    constexpr auto kRun = 4s;
    Bench b;
    if (!b.server) return state.SkipWithError("the server did not start");
    std::vector<int> uids;
    {
        std::vector<platform::HttpRequestPtr> logins;
        for (int c = 0; c < kClients; ++c) logins.push_back(b.First("flow-" + std::to_string(c), "1"));
        for (const auto& r : logins)
            if (auto j = Good(r)) uids.push_back((*j)["data"]["uid"]);
    }
    if (static_cast<int>(uids.size()) != kClients) return state.SkipWithError("a client could not sign in");
    std::vector<double> ms;
    long acknowledged = 0;
    long failed = 0;
    double seconds = 0;
    const auto commitsBefore = b.server->Service().Records().Commits();
    const long handshakesBefore = b.server->Handshakes();
    for (auto _ : state) {
        struct Flight {
            platform::HttpRequestPtr req;
            std::chrono::steady_clock::time_point sent;
        };
        std::vector<Flight> flights(kClients);
        int coins = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int c = 0; c < kClients; ++c)
            flights[static_cast<std::size_t>(c)] = {b.Usr(uids[static_cast<std::size_t>(c)], "1", ++coins),
                                                    std::chrono::steady_clock::now()};
        bool sending = true;
        int open = kClients;
        while (open > 0) {
            sending = sending && std::chrono::steady_clock::now() - start < kRun;
            for (int c = 0; c < kClients; ++c) {
                auto& f = flights[static_cast<std::size_t>(c)];
                if (!f.req || !f.req->isDone()) continue;
                const auto now = std::chrono::steady_clock::now();
                if (Good(f.req)) {
                    ++acknowledged;
                    ms.push_back(std::chrono::duration<double, std::milli>(now - f.sent).count());
                } else {
                    ++failed;
                }
                f.req = nullptr;
                --open;
                if (sending) {
                    f = {b.Usr(uids[static_cast<std::size_t>(c)], "1", ++coins), now};
                    ++open;
                }
            }
            std::this_thread::sleep_for(100us);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Percentiles(state, ms);
    state.counters["uploads_per_s"] = seconds > 0 ? static_cast<double>(acknowledged) / seconds : 0;
    state.counters["failed_replies"] = static_cast<double>(failed);
    const auto commits = b.server->Service().Records().Commits() - commitsBefore;
    state.counters["uploads_per_commit"] = commits > 0
                                               ? static_cast<double>(acknowledged) / static_cast<double>(commits)
                                               : 0;
    state.counters["tls_handshakes"] = static_cast<double>(b.server->Handshakes() - handshakesBefore);
    const double perSecond = state.counters["uploads_per_s"];
    const double p99 = state.counters["p99_ms"];
    state.SetLabel(Beside("uploads/s", perSecond, ">=", 3000, perSecond >= 3000) + ", " +
                   Beside("p99 ms", p99, "<=", 100, !ms.empty() && p99 <= 100));
    if (failed > 0) state.SkipWithError("replies failed under the load");
}
BENCHMARK(BM_UploadsUnderLoad)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The web server's start, to its listener up: with its identity made at the start (0) or kept from an
// earlier start (1).
void BM_ServerStart(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    engine::Log::SetEcho(false);
    const fs::path dir = fs::temp_directory_path() / ("tarvo-bench-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    webserver::WebServerOptions o;
    o.service.dataDir = TARVO_DEFAULT_DATA_DIR;
    o.service.databasePath = (dir / "records.db").string();
    if (kept) {
        o.identityFile = (dir / "key.pem").string();
        auto first = webserver::WebServer::Start(o); // makes and keeps it
        if (!first) return state.SkipWithError("the server did not start");
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto server = webserver::WebServer::Start(o);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!server) return state.SkipWithError("the server did not start");
        state.PauseTiming();
        server->reset();
        state.ResumeTiming();
    }
    Percentiles(state, ms);
    state.SetLabel(kept ? "identity kept" : "identity made");
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_ServerStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

// The identity alone: made (0), or read back from its kept file (1).
void BM_TlsIdentity(benchmark::State& state) {
    const bool kept = state.range(0) == 1;
    engine::Log::SetEcho(false);
    const fs::path file = fs::temp_directory_path() / ("tarvo-bench-key-" + std::to_string(::getpid()) + ".pem");
    fs::remove(file);
    if (kept && !webserver::TlsIdentity::LoadOrMake(file.string())) return state.SkipWithError("no identity");
    for (auto _ : state) {
        auto id = kept ? webserver::TlsIdentity::LoadOrMake(file.string()) : webserver::TlsIdentity::Make();
        if (!id) return state.SkipWithError("no identity");
    }
    state.SetLabel(kept ? "identity kept" : "identity made");
    std::error_code ec;
    fs::remove(file, ec);
}
BENCHMARK(BM_TlsIdentity)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
