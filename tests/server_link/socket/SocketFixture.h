#pragma once
// What the socket act client's tests share: a connection double that records what is sent and fires the
// callbacks a test asks for, an engine-v1 stage hub double, a recorder of error reports and events, and
// a fixture with a client on a long-lived object over a fresh store.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "server_link/socket/ISocketStage_v1.h"
#include "server_link/socket/NetworkHandler.h"

namespace Tarvo::Lib::testing {

using Json = nlohmann::ordered_json;

// The connection double: open at once when asked, every text kept.
class FakeWebSocket : public IWebSocket {
public:
    struct State {
        bool open = false;
        bool connected = false;
        bool closed = false;
        bool failSend = false;
        int pingMs = 0;
        bool pinging = false;
        std::vector<std::string> sent;
        IWebSocket::Callbacks callbacks;
    };
    FakeWebSocket(std::shared_ptr<State> state, IWebSocket::Callbacks cb) : state_(std::move(state)) {
        state_->callbacks = std::move(cb);
    }
    void Connect() override { state_->connected = true; }
    [[nodiscard]] bool IsOpen() const override { return state_->open; }
    void SendText(const std::string& text) override {
        if (state_->failSend) throw std::runtime_error("send failed");
        state_->sent.push_back(text);
    }
    void SetPingInterval(int ms) override { state_->pingMs = ms; }
    void StartPing() override { state_->pinging = true; }
    void Close() override {
        state_->open = false;
        state_->closed = true;
    }

private:
    std::shared_ptr<State> state_;
};

// Records the error reports.
class SocketReportRecorder : public IErrorChannel {
public:
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string& text) override { reports.push_back(text); }
    void ActionStart(EnumActionState, float) override {}
    void ActionExtend(EnumActionState, float) override {}
    void ActionExtendAll(float) override {}
    void ActionFinish(EnumActionState) override {}
    void AbortAll() override {}
    std::vector<std::string> reports;
};

// An engine-v1 stage hub: its fields as the client leaves them, and what it was asked to do.
class StageHubDouble : public engine::Component, public ISocketStage_v1 {
public:
    SocketStageFields& socketFields() override { return fields; }
    [[nodiscard]] float AvgTotalBet() const override { return avgTotalBet; }
    [[nodiscard]] bool HasSocialModule() const override { return social; }
    void ClearPlayState() override { playCleared = true; }
    void SetRetriggerWinMax(int count) override { retriggerWinMax = count; }

    SocketStageFields fields;
    float avgTotalBet = 0;
    bool social = false;
    bool playCleared = false;
    int retriggerWinMax = -1;
};

class SocketFixture : public GlobalDataFixture {
protected:
    SocketFixture() {
        (void)gd();
        reports = std::make_shared<SocketReportRecorder>();
        InstallErrorChannel(reports);
        client = engine::GameObject::Create("net")->AddComponent<NetworkHandler>();
        clientRef = engine::Ref<NetworkHandler>(client);
        client->socketFactory = [this](const std::string& uri, IWebSocket::Callbacks cb) {
            uris.push_back(uri);
            return std::make_unique<FakeWebSocket>(socket, std::move(cb));
        };
        gd().usr.uInfo.uid = 77;
    }
    ~SocketFixture() override {
        EndClient();
        RemoveErrorChannel(reports.get());
    }

    // The client goes now, its workers with it, before the fixture's members it was given.
    void EndClient() {
        if (NetworkHandler* c = clientRef.get()) e.DestroyImmediate(c->gameObject());
    }

    // Opens the double and has it report the connection open.
    void OpenSocket() {
        ASSERT_TRUE(client->Open("wss://socket.test/game"));
        socket->open = true;
        socket->callbacks.onOpen();
    }
    // Counts each raise of the events, by name, as they are heard.
    void Listen(std::initializer_list<EnumEvent> events) {
        for (EnumEvent ev : events) {
            EventBag::AddListening(ev, [this, ev] { heard.push_back(ev); });
        }
    }
    [[nodiscard]] int Heard(EnumEvent ev) const {
        int n = 0;
        for (EnumEvent e : heard) n += e == ev ? 1 : 0;
        return n;
    }
    // The sent texts, parsed.
    [[nodiscard]] std::vector<Json> Sent() const {
        std::vector<Json> out;
        for (const std::string& t : socket->sent) out.push_back(JsonText::Parse(t));
        return out;
    }
    [[nodiscard]] Json LastSent() const { return JsonText::Parse(socket->sent.back()); }
    // A reply {"result": ok, "act", "data"} as the server writes it.
    static std::string Reply(int act, const Json& data, bool ok = true) {
        Json j = Json::object();
        j["result"] = ok;
        j["act"] = act;
        j["data"] = data;
        return j.dump();
    }
    StageHubDouble* AddStage() { return engine::GameObject::Create("stage v1")->AddComponent<StageHubDouble>(); }

    std::shared_ptr<FakeWebSocket::State> socket = std::make_shared<FakeWebSocket::State>();
    std::shared_ptr<SocketReportRecorder> reports;
    NetworkHandler* client = nullptr;
    engine::Ref<NetworkHandler> clientRef;
    std::vector<std::string> uris;
    std::vector<EnumEvent> heard;
};

} // namespace Tarvo::Lib::testing
