// Web client figures on loopback: the round trip of first.php (the game data document) and of usr.php (a
// player upload) through the web handler, median and 99th percentile, frames stepped as fast as they go;
// and the CPU of one frame while 0 or 10 requests are in flight (the server sits on them).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Preferences.h"
#include "server_link/web/WWWHandler.h"
#include "support/GameWebServer.h"

namespace {

using Tarvo::Lib::EnumEvent;
using Tarvo::Lib::EventBag;
using Tarvo::Lib::GlobalData;
using Tarvo::Lib::WWWHandler;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One engine with a store, a web handler and a loopback server for each figure.
struct Rig {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tarvo-bench-web-" + std::to_string(::getpid()));
    testsupport::GameWebServer server;
    engine::Engine e;
    WWWHandler* handler = nullptr;

    Rig() {
        engine::Log::SetEcho(false);
        std::filesystem::create_directories(dir);
        platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>((dir / "prefs.db").string()));
        engine::Settings::Set("url_base", server.BaseUrl());
        GlobalData& gd = *GlobalData::Instance();
        gd.usr.uExt.sPack = "us";
        gd.usr.uInfo.uid = 20;
        gd.uniq = "1766831400";
        handler = engine::GameObject::Create("web")->AddComponent<WWWHandler>();
        const std::string gdata = ReadFile(std::string(TARVO_DEFAULT_DATA_DIR) + "/game_data.json");
        Json data = Tarvo::Lib::JsonText::ParseOrDiscarded(gdata);
        if (data.is_discarded()) data = Json::object();
        server.HandleJson("/us/release/first.php", [data](const testsupport::WebRequest&) {
            return Json{{"result", true}, {"data", data}};
        });
        server.HandleJson("/us/release/usr.php", [](const testsupport::WebRequest&) { return Json{{"result", true}}; });
    }
    ~Rig() {
        platform::Preferences::SetCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void Figures(benchmark::State& state, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) return;
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

void BM_FirstRoundTrip(benchmark::State& state) {
    Rig rig;
    const std::string url = rig.server.Url("/us/release/first.php");
    std::vector<double> ms;
    for (auto _ : state) {
        bool done = false;
        const auto t0 = Clock::now();
        rig.handler->GetWWWString(url, {{"json", R"({"uid":20})"}}, [&done](const Json&) { done = true; });
        while (!done) rig.e.Step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    Figures(state, std::move(ms));
}
BENCHMARK(BM_FirstRoundTrip)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_UsrRoundTrip(benchmark::State& state) {
    Rig rig;
    std::vector<double> ms;
    for (auto _ : state) {
        const size_t before = rig.server.Requests().size();
        const auto t0 = Clock::now();
        EventBag::Invoke(EnumEvent::EvNet_Usr);
        while (rig.server.Requests().size() == before || platform::HttpClient::Shared().InFlight() > 0) rig.e.Step();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    Figures(state, std::move(ms));
}
BENCHMARK(BM_UsrRoundTrip)->Iterations(300)->Unit(benchmark::kMillisecond);

// A frame's CPU with requests waiting on the server: as cheap as a frame with none.
void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    Rig rig;
    rig.server.SetFault("/us/release/usr.php", testsupport::WebFault::Silent, -1, std::chrono::seconds(60));
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) EventBag::Invoke(EnumEvent::EvNet_Usr);
    rig.server.WaitForRequests(static_cast<size_t>(n), std::chrono::seconds(5));
    rig.e.RunFrames(2);
    for (auto _ : state) rig.e.Step();
    state.counters["in_flight"] = static_cast<double>(platform::HttpClient::Shared().InFlight());
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
