#pragma once
// The title scene as it ships (data/resources/scenes/Title.json) on a fresh engine, with a loopback game
// web server for first.php and the bundles, a home folder of its own, the local platform services pumped
// by the engine, and every report and popup event recorded in the order it came. A stand-in lobby scene
// of the tests' own, packed into a lobby bundle, is what the title loads at its end.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CoreComponents.h"
#include "core/errors/ErrorReport.h"
#include "core/errors/IErrorChannel.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "platform/services/MainThreadPump.h"
#include "server_link/ServerLinkComponents.h"
#include "server_link/web/Crypt.h"
#include "shared_ui/SharedUiComponents.h"
#include "support/GameWebServer.h"
#include "title_lobby/TitleLobbyComponents.h"
#include "title_lobby/bundles/BundleFile.h"
#include "title_lobby/bundles/StageBundleStore.h"
#include "title_lobby/title/Title.h"

namespace Tarvo::LoadScene::StageLoad::testing {

using Json = nlohmann::ordered_json;

// The reports sent, kept instead of going to a collector.
class TitleReports : public Lib::IErrorChannel {
public:
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string& text) override {
        std::lock_guard lock(mutex);
        reports.push_back(text);
    }
    void ActionStart(Lib::EnumActionState a, float) override { started.push_back(a); }
    void ActionExtend(Lib::EnumActionState, float) override {}
    void ActionExtendAll(float) override {}
    void ActionFinish(Lib::EnumActionState a) override { finished.push_back(a); }
    void AbortAll() override {}
    std::vector<std::string> Reports() {
        std::lock_guard lock(mutex);
        return reports;
    }
    bool Has(const std::string& fragment) {
        for (const auto& r : Reports())
            if (r.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::mutex mutex;
    std::vector<std::string> reports;
    std::vector<Lib::EnumActionState> started, finished;
};

class TitleFixture : public Lib::testing::GlobalDataFixture {
public:
    static constexpr const char* kPack = "al_en";

    TitleFixture() {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Lib::RegisterServerLinkComponents();
        Lib::RegisterSharedUiComponents();
        Lib::RegisterTitleLobbyComponents();
        home = dir_ / "home";
        std::filesystem::create_directories(home);
        engine::Application::SetPersistentDataPath(home.string());
        engine::Settings::Set("url_base", server.BaseUrl());
        // The gift box made at the title asks for the gift list: there are none.
        server.Handle(std::string("/") + kPack + "/release/gift.php", [](const testsupport::WebRequest&) {
            testsupport::WebReply r;
            r.body = Good(Json{{"gift", Json::array()}});
            return r;
        });
        // The store keeps itself and the event bus across the title scene's load; its error handler
        // gives way to the recorder.
        (void)gd();
        Lib::InstallErrorChannel(reports);
        platform::MainThreadPump::Install();
        LobbyScene::StageBundleStore::downloaded.clear();
        LobbyScene::BundleFile::SetWriteFault(0);
        for (auto ev :
             {Lib::EnumEvent::EvPop_ErrorQuit, Lib::EnumEvent::EvPop_ErrorQuitMsg, Lib::EnumEvent::EvPop_SrvChange,
              Lib::EnumEvent::EvPop_OtherLogin, Lib::EnumEvent::EvPop_StoreUpdate,
              Lib::EnumEvent::EvPop_StoreUpdateSelect, Lib::EnumEvent::EvNet_GiftList}) {
            Lib::EventBag::AddListening(ev, [this, ev] { events.push_back(ev); });
        }
        Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] { acts.push_back(gd().actID); });
        // The shipped lobby bundle's scene is the lobby's own; the tests bring a stand-in.
        lobbyBundle = Bundle(
            "lobby", 1,
            {{"scenes/Lobby.json", engine::AssetType::Scene, R"({"objects": [{"name": "StandInLobby"}]})"}});
        adBundle = Bundle(
            "advert", 1,
            {{"sprites/ad.json", engine::AssetType::Sprite, R"({"name": "advert/one", "rect": [0, 0, 10, 10]})"}});
        iconBundle = Bundle("lobbyicons", 1,
                            {{"sprites/icons.json", engine::AssetType::Sprite,
                              R"({"name": "assets/game/lobby/icon/en/100.png", "rect": [0, 0, 10, 10]})"}});
    }
    ~TitleFixture() override {
        LobbyScene::BundleFile::SetWriteFault(0);
        LobbyScene::StageBundleStore::downloaded.clear();
    }

    static std::string Bundle(const std::string& name, int version, std::vector<engine::AssetBundleEntry> assets) {
        auto built = engine::AssetBundle::Build(name, version, assets);
        EXPECT_TRUE(built.error.empty()) << built.error;
        return built.bytes;
    }

    static std::string FirstPath() { return std::string("/") + kPack + "/release/first.php"; }

    // The shipped game data with its three bundles at this server.
    Json GameData(int lobbyVer = 1, int adVer = 1, int iconVer = 1, int base = 0) const {
        std::ifstream in(engine::Application::DataPath() + "/game_data.json");
        Json doc = Json::parse(in, nullptr, false);
        EXPECT_TRUE(doc.is_object());
        const auto info = [&](int ver, const char* file) {
            return Json{{"sNo", 0}, {"base", base}, {"ver", ver}, {"url", server.BaseUrl() + "bundles/" + file}};
        };
        doc["bundle"]["lobby"] = info(lobbyVer, "lobby.zip");
        doc["bundle"]["ad"] = info(adVer, "advert.zip");
        doc["bundle"]["lobbyIcon"] = info(iconVer, "lobbyicons.zip");
        return doc;
    }
    // A good reply's data.
    Json GoodData(int uid = 7) const {
        return Json{{"uid", uid},
                    {"aab", {{"base", 0}, {"ver", 1}, {"newBase", 0}, {"newVer", 1}, {"errUrl", "127.0.0.1"}}},
                    {"gData", GameData()},
                    {"usr", Json::object()}};
    }
    void ServeBundles() {
        for (auto [file, bytes] : {std::pair<const char*, std::string*>{"lobby.zip", &lobbyBundle},
                                   {"advert.zip", &adBundle},
                                   {"lobbyicons.zip", &iconBundle}}) {
            const std::string body = *bytes;
            server.Handle(std::string("/bundles/") + file, [body](const testsupport::WebRequest&) {
                testsupport::WebReply r;
                r.body = body;
                r.contentType = "application/octet-stream";
                return r;
            });
        }
    }
    // first.php answers these replies in turn (the last one again and again).
    void AnswerFirst(std::vector<std::string> bodies) {
        auto next = std::make_shared<std::size_t>(0);
        server.Handle(FirstPath(), [bodies, next](const testsupport::WebRequest&) {
            testsupport::WebReply r;
            r.body = bodies[std::min(*next, bodies.size() - 1)];
            ++*next;
            return r;
        });
    }
    static std::string Reply(const Json& json) { return testsupport::GameWebServer::GameReply(json.dump()); }
    static std::string Good(const Json& data) { return Reply(Json{{"result", true}, {"data", data}}); }

    // Loads the title scene with the guest account chosen before.
    Title* StartTitle(int loginpf = 2) {
        if (loginpf >= 0) prefs().SetInt(Title::kLoginPfKey, loginpf);
        auto loaded = e.scenes().LoadSceneNow("Title");
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
        // The title's mission popup takes the mission event for itself as it comes up: heard beside it.
        if (missionHeard_) Lib::EventBag::RemoveListening(Lib::EnumEvent::EvUI_Mission, missionHeard_);
        missionHeard_ = Lib::EventBag::AddListening(Lib::EnumEvent::EvUI_Mission,
                                                    [this] { events.push_back(Lib::EnumEvent::EvUI_Mission); });
        for (engine::GameObject* root : e.scenes().GetRootGameObjects(*loaded))
            if (auto* t = root->GetComponent<Title>()) title = t;
        EXPECT_NE(title, nullptr);
        return title;
    }

    // Steps frames until the condition holds or some seconds of real time pass.
    bool Until(const std::function<bool()>& done, int ms = 6000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    void Settle(int ms = 150) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // The log and the reports, for a failure's message.
    std::string Trace() {
        std::string out;
        for (const auto& l : log_.Lines()) out += l.text + "\n";
        for (const auto& r : reports->Reports()) out += "report: " + r + "\n";
        return out;
    }
    [[nodiscard]] int Raised(Lib::EnumEvent ev) const {
        int n = 0;
        for (auto x : events) n += x == ev;
        return n;
    }
    [[nodiscard]] bool InLobby() {
        const auto active = e.scenes().GetActiveScene();
        return active.name == "Lobby";
    }
    [[nodiscard]] std::vector<Json> FirstRequests() const {
        std::vector<Json> out;
        for (const auto& r : server.RequestsTo(FirstPath()))
            out.push_back(Lib::JsonText::ParseOrDiscarded(r.Field("json").value_or("null")));
        return out;
    }
    std::string LobbyFile(int ver, const char* suffix) const {
        return (home / "Games" / "al_en" / "lobby" / (std::to_string(ver) + suffix)).string();
    }

    testsupport::GameWebServer server;
    std::shared_ptr<TitleReports> reports = std::make_shared<TitleReports>();
    std::filesystem::path home;
    std::vector<Lib::EnumEvent> events;
    std::vector<int> acts;
    std::string lobbyBundle, adBundle, iconBundle;
    Title* title = nullptr;

private:
    Lib::EventBag::ListenerId missionHeard_{};
};

} // namespace Tarvo::LoadScene::StageLoad::testing
