#pragma once
// A global store with a player, a stage and a web handler that talks to the loopback game web server;
// the events the handler raises and the error reports it sends are recorded in the order they came.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/errors/ErrorReport.h"
#include "core/errors/IErrorChannel.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/base/Settings.h"
#include "engine/object/GameObject.h"
#include "server_link/web/WWWHandler.h"
#include "support/GameWebServer.h"

namespace Tarvo::Lib::testing {

using Json = nlohmann::ordered_json;

// The reports the handler sends, kept instead of going to a collector.
class ReportRecorder : public IErrorChannel {
public:
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string& text) override {
        std::lock_guard lock(mutex);
        reports.push_back(text);
    }
    void ActionStart(EnumActionState, float) override {}
    void ActionExtend(EnumActionState, float) override {}
    void ActionExtendAll(float) override {}
    void ActionFinish(EnumActionState) override {}
    void AbortAll() override {}
    std::vector<std::string> Reports() {
        std::lock_guard lock(mutex);
        return reports;
    }

    std::mutex mutex;
    std::vector<std::string> reports;
};

class WebFixture : public GlobalDataFixture {
protected:
    WebFixture() {
        engine::Settings::Set("url_base", server.BaseUrl());
        // A request the server sits on ends after this long.
        engine::Settings::Set("http_timeout_ms", "400");
        gd().usr.uExt.sPack = "us";
        gd().usr.uInfo.uid = 20;
        gd().usr.uExt.name = "Mina";
        gd().uniq = "1766831400";
        gd().srv = "s1";
        gd().selectSNo = 100;
        gd().selectRClass = 1;
        StageListData stage;
        stage.sNo = 100;
        stage.capacity = 5;
        gd().stageInfo[100] = stage;
        gd().selectedStage = stage;
        InstallErrorChannel(recorder);
        handler = engine::GameObject::Create("web")->AddComponent<WWWHandler>();
        for (auto ev : {EnumEvent::EvPop_Disconnected, EnumEvent::EvPop_SrvChange, EnumEvent::EvPop_ErrorQuit,
                        EnumEvent::EvPop_ErrorLobby, EnumEvent::EvSl_UserIn, EnumEvent::EvSl_UserUpdate,
                        EnumEvent::EvSl_UserUpdateStop, EnumEvent::EvLobby_ClassSelect, EnumEvent::EvNet_LoginComplete,
                        EnumEvent::EvLobby_StageIconUpdate, EnumEvent::EvPop_ShutDown, EnumEvent::EvPop_ErrorStop,
                        EnumEvent::EvUI_Mission}) {
            EventBag::AddListening(ev, [this, ev] { events.push_back(ev); });
        }
    }

    static std::string Path(const std::string& page) { return "/us/release/" + page; }

    // A reply in the game's form with the JSON given.
    void Answer(const std::string& page, Json reply) {
        server.HandleJson(Path(page), [reply](const testsupport::WebRequest&) { return reply; });
    }
    // A reply body as it stands.
    void AnswerBody(const std::string& page, std::string body) {
        server.Handle(Path(page), [body](const testsupport::WebRequest&) {
            testsupport::WebReply r;
            r.body = body;
            return r;
        });
    }

    // Steps frames until the condition holds or a few seconds of real time pass.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 4000; ++i) {
            if (done()) return true;
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Frames for a while, so that anything still to come has come.
    void Settle(int ms = 150) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    size_t Count(const std::string& page) { return server.RequestsTo(Path(page)).size(); }
    // Waits until `n` requests reached the page and the handler is done with them.
    bool Requests(const std::string& page, size_t n) {
        const bool ok = Until([&] { return Count(page) >= n; });
        Settle();
        return ok && Count(page) == n;
    }
    [[nodiscard]] int Raised(EnumEvent ev) const {
        int n = 0;
        for (auto x : events) n += x == ev;
        return n;
    }

    testsupport::GameWebServer server;
    std::shared_ptr<ReportRecorder> recorder = std::make_shared<ReportRecorder>();
    WWWHandler* handler = nullptr;
    std::vector<EnumEvent> events;
};

} // namespace Tarvo::Lib::testing
