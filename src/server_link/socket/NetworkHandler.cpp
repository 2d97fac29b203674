// The socket act client's life, connection and transport: open, send, the time check and the time-over
// routine with its resend and give-up, the reply bookkeeping, pause and resume, quit, the error report.

#include "server_link/socket/NetworkHandler.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/settings/NetworkSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "server_link/socket/ISocketStage_v1.h"
#include "server_link/socket/SocketClientHooks.h"

namespace Tarvo::Lib {

namespace {

// ISO 8601 UTC, as the JSON writer writes a date.
std::string IsoUtc(std::int64_t unixMs) {
    const engine::DateTime t = engine::Clock::ToDateTime(unixMs);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return text;
}

} // namespace

// --- The pool ---

NetworkHandler::JObjectPool::JObjectPool(int size) {
    for (int i = 0; i < size; ++i) pool.push_back(std::make_unique<Json>(Json::object()));
}

std::unique_ptr<NetworkHandler::Json> NetworkHandler::JObjectPool::ObjectSpawn() {
    std::lock_guard lock(_sync);
    if (pool.empty()) return std::make_unique<Json>(Json::object());
    std::unique_ptr<Json> obj = std::move(pool.front());
    pool.pop_front();
    return obj;
}

void NetworkHandler::JObjectPool::ObjectDespawn(std::unique_ptr<Json> obj) {
    if (!obj) return;
    std::lock_guard lock(_sync);
    *obj = Json::object();
    pool.push_back(std::move(obj));
}

std::size_t NetworkHandler::JObjectPool::Size() const {
    std::lock_guard lock(_sync);
    return pool.size();
}

NetworkHandler::Json& NetworkHandler::JObjectSpawn() {
    toReturn.push_back(pool.ObjectSpawn());
    return *toReturn.back();
}

void NetworkHandler::JObjectClear() {
    for (auto& obj : toReturn) pool.ObjectDespawn(std::move(obj));
    toReturn.clear();
}

// --- Life ---

NetworkHandler::NetworkHandler()
    : socketFactory(MakeBeastWebSocket), utcTicks([] { return engine::Clock::UtcNowMs() * 10000; }) {
    gData = GlobalData::Instance();
}

NetworkHandler::~NetworkHandler() {
    EndWorkers();
    socket.reset();
}

void NetworkHandler::EndWorkers() {
    {
        std::lock_guard lock(pauseLock_);
        going_ = true;
    }
    isThreadRunning = false;
    {
        std::lock_guard lock(lock_);
        for (auto& [key, on] : periodicEnabled) on = false;
    }
    pauseCv_.notify_all();
    JoinWorkers(true);
}

void NetworkHandler::Awake() {
    origin = 0;
    ConnectAction = [this] { CheckLogin(); };
    hooks_ = &SocketClientHooks::Get();
    engine::Engine::Get().DontDestroyOnLoad(gameObject()->root());
    const std::optional<std::string> stored = UtilPrefs::GetString(kPacketTimesKey);
    if (!stored || stored->empty()) return;
    const Json j = JsonText::ParseOrDiscarded(*stored);
    if (!j.is_object()) {
        engine::Log::Warning("packetTimes: not a JSON object, left empty");
        return;
    }
    for (const auto& [act, times] : j.items()) {
        if (!times.is_array()) continue;
        std::vector<float>& list = packetTimes[std::atoi(act.c_str())];
        for (const Json& t : times) {
            if (t.is_number()) list.push_back(t.get<float>());
        }
    }
}

void NetworkHandler::OnDestroy() {
    Close();
    // The workers read the store: they end before it can go.
    EndWorkers();
}

void NetworkHandler::StartWorker(std::function<void()> body) {
    std::lock_guard lock(workerLock_);
    // Threads that have ended are joined as new ones start, so a long run keeps only the live ones.
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back(Worker{std::thread([body = std::move(body), done] {
                                  body();
                                  *done = true;
                              }),
                              done});
}

void NetworkHandler::JoinWorkers(bool all) {
    std::vector<Worker> joining;
    {
        std::lock_guard lock(workerLock_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (all || it->done->load()) {
                joining.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Worker& w : joining) w.thread.join();
}

int NetworkHandler::WorkerCount() const {
    std::lock_guard lock(workerLock_);
    int n = 0;
    for (const Worker& w : workers_) n += w.done->load() ? 0 : 1;
    return n;
}

bool NetworkHandler::Pause(std::int64_t ms, const std::function<bool()>& stop) {
    std::unique_lock lock(pauseLock_);
    pauseCv_.wait_for(lock, std::chrono::milliseconds(ms), [this, &stop] { return going_ || stop(); });
    return !going_ && !stop();
}

void NetworkHandler::WakeWorkers() {
    { std::lock_guard lock(pauseLock_); }
    pauseCv_.notify_all();
}

ISocketStage_v1* NetworkHandler::Stage() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<ISocketStage_v1>() : nullptr;
}

// --- Connection ---

bool NetworkHandler::Open(const std::string& uri) {
    isThreadRunning = false;
    WakeWorkers();
    IWebSocket::Callbacks callbacks;
    // The connection dies with this component, and its callbacks with it.
    callbacks.onOpen = [this] { OnOpen(); };
    callbacks.onMessage = [this](const std::string& m) { OnMessage(m); };
    callbacks.onBinary = [this](const std::vector<std::uint8_t>& d) { OnBinary(d); };
    callbacks.onError = [this](const std::string& e) { OnError(e); };
    callbacks.onClose = [this](int code, const std::string& reason) { OnClose(code, reason); };
    std::unique_ptr<IWebSocket> replaced;
    try {
        std::unique_ptr<IWebSocket> made = socketFactory(uri, std::move(callbacks));
        if (!made) return false;
        made->Connect();
        // The workers send through the connection: it is swapped under the lock, and the old one (still
        // open, as the game leaves it) goes outside it.
        std::lock_guard lock(socketLock_);
        replaced = std::exchange(socket, std::move(made));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("socket open failed: ") + e.what());
        return false;
    }
    return true;
}

void NetworkHandler::OnOpen() {
    const int generation = ++generation_;
    StartWorker([this, generation] { CheckMSGTime(generation); });
    if (!timeOverAction) timeOverAction = StartCoroutine(TimeOverAction());
    if (socket) {
        socket->SetPingInterval(static_cast<int>(gData->network.heartbitTi * 1000));
        socket->StartPing();
    }
}

void NetworkHandler::OnMessage(const std::string& msg) { StartCoroutine(MessageCor(msg)); }

void NetworkHandler::OnBinary(const std::vector<std::uint8_t>& data) {
    StartCoroutine(MessageCor(std::string(data.begin(), data.end())));
}

void NetworkHandler::OnError(const std::string& error) {
    engine::Log::Warning("socket error: " + error);
    ForgetOldTexts();
}

void NetworkHandler::OnClose(int code, const std::string& reason) {
    (void)code;
    (void)reason;
}

void NetworkHandler::ForgetOldTexts() {
    std::lock_guard lock(lock_);
    while (sendmsgOrder.size() > static_cast<std::size_t>(kOrderKeep)) {
        const int act = sendmsgOrder.front();
        sendmsgOrder.pop_front();
        lastSendMsg.erase(act);
        lastReceiveMsg.erase(act);
    }
}

void NetworkHandler::Send(int actid, const std::string& msg) {
    std::lock_guard socketLock(socketLock_);
    if (!socket || !socket->IsOpen()) {
        if (actid != kSockActRoomState && actid != kSockActNotices) EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
        return;
    }
    try {
        socket->SendText(msg);
        const std::int64_t now = utcTicks();
        std::lock_guard lock(lock_);
        sendmsgOrder.push_back(actid);
        sendedMSG.emplace_back(actid, now);
        packetSendTime[actid] = now;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("socket send failed: ") + e.what());
    }
}

// --- Time check, time-over, resend, give-up ---

void NetworkHandler::CheckMSGTime(int generation) {
    isThreadRunning = true;
    auto over = [this, generation] { return !isThreadRunning || generation != generation_.load(); };
    while (!over()) {
        CheckMSGTimeStep();
        if (!Pause(1000, over)) return;
    }
}

void NetworkHandler::CheckMSGTimeStep() {
    std::lock_guard lock(lock_);
    if (sendedMSG.empty()) return;
    const std::int64_t now = utcTicks();
    for (const SendedMSG& m : sendedMSG) {
        if (now - m.time > GlobalData::networkTimeout) {
            timeoverMSG.push_back(m);
            removeList.push_back(m);
        }
    }
    for (const SendedMSG& m : removeList) {
        auto it = std::find(sendedMSG.begin(), sendedMSG.end(), m);
        if (it != sendedMSG.end()) sendedMSG.erase(it);
    }
    removeList.clear();
}

engine::Routine NetworkHandler::TimeOverAction() {
    const engine::WaitForSeconds second(1.0f);
    for (;;) {
        if (!applicationPause) {
            std::optional<SendedMSG> late;
            {
                std::lock_guard lock(lock_);
                if (!timeoverMSG.empty()) {
                    while (sendmsgOrder.size() > static_cast<std::size_t>(kOrderKeep)) {
                        const int act = sendmsgOrder.front();
                        sendmsgOrder.pop_front();
                        lastSendMsg.erase(act);
                        lastReceiveMsg.erase(act);
                    }
                    late = timeoverMSG.front();
                    timeoverMSG.pop_front();
                }
            }
            if (late && late->actID != kSockActRoomState && late->actID != kSockActNotices &&
                late->actID != kSockActOverlap) {
                StartCoroutine(ReSend(late->actID, "packet time over"));
            }
        }
        co_await second;
    }
}

engine::Routine NetworkHandler::ReSend(int actid, std::string msg) {
    const int count = failCount++;
    if (count < GlobalData::networkRetry) {
        lastFailAct = actid;
        if (actid == kSockActLobbyData) {
            GetLobbyData();
            co_return;
        }
        co_await engine::WaitForSeconds(resendWait);
        gData->actID = actid;
        EvNet_Send();
        co_return;
    }
    if (actid == kSockActGiftList) {
        if (engine::GameObject* wait = gData->waitImage.get()) wait->SetActive(false);
        EventBag::Trigger(EnumEvent::EvPop_Gift);
    } else if (actid == kSockActSpinBatch) {
        if (engine::GameObject* wait = gData->waitImage.get()) wait->SetActive(false);
    } else {
        StartCoroutine(FailAction(actid, std::move(msg)));
    }
    failCount = 0;
}

engine::Routine NetworkHandler::FailAction(int actid, std::string msg) {
    (void)msg;
    co_await engine::NextFrame{};
    if (actid == kSockActLobbyData) EventBag::Trigger(EnumEvent::EvPop_ErrorQuit);
}

void NetworkHandler::CheckReceive(int actid) {
    const std::int64_t now = utcTicks();
    std::optional<std::int64_t> sent;
    {
        std::lock_guard lock(lock_);
        while (sendmsgOrder.size() > static_cast<std::size_t>(kOrderKeep)) sendmsgOrder.pop_front();
        auto it = std::find_if(sendedMSG.begin(), sendedMSG.end(),
                               [actid](const SendedMSG& m) { return m.actID == actid; });
        if (it != sendedMSG.end()) sendedMSG.erase(it);
        if (auto t = packetSendTime.find(actid); t != packetSendTime.end()) sent = t->second;
    }
    if (!sent) return;
    std::vector<float>& times = packetTimes[actid];
    times.push_back(static_cast<float>(static_cast<double>(now - *sent) / 1e7));
    if (times.size() >= static_cast<std::size_t>(kPacketTimeSamples)) times.clear();
}

void NetworkHandler::CheckLogin() {
    gData->actID = kSockActLogin;
    EvNet_Send();
}

// --- Pause, resume, reconnect, quit ---

void NetworkHandler::OnApplicationPause(bool paused) {
    if (paused) {
        applicationPause = true;
        EvNet_PeriodStop();
        return;
    }
    applicationPause = false;
    if (socket && socket->IsOpen()) {
        if (gData->enumSceneState != EnumSceneState::Es_LoadingScene) EvNet_Period();
    } else {
        ConnectAction = [this] { OnResumeSocket(); };
    }
}

void NetworkHandler::OnResumeSocket() {
    Lib::SendAct(gData, kSockActReconnect, {.raise = Lib::ActRaise::NextFrame});
    LoadAction = [this] { LobbyLoad(); };
}

void NetworkHandler::LobbyLoad() {
    gData->ClearPopup();
    if (engine::GameObject* dark = gData->darkBack.get()) dark->SetActive(false);
    EventBag::Invoke(EnumEvent::EvNet_PeriodStop);
    gData->selectRClass = -1;
    gData->bettingTable.clear();
    gData->ChangeScene();
    gData->nextSceneState = EnumSceneState::Es_LobbyScene;
    engine::Engine::Get().scenes().LoadScene(GlobalData::stageLoad);
}

void NetworkHandler::StorePacketTimes() {
    Json j = Json::object();
    for (const auto& [act, times] : packetTimes) j[std::to_string(act)] = times;
    UtilPrefs::SetString(kPacketTimesKey, j.dump());
}

void NetworkHandler::OnApplicationQuit() {
    isThreadRunning = false;
    EvNet_PeriodStop();
    StorePacketTimes();
}

void NetworkHandler::Close() {
    isThreadRunning = false;
    EvNet_PeriodStop();
    WakeWorkers();
    if (socket && socket->IsOpen()) socket->Close();
}

void NetworkHandler::ExitApp() { engine::Engine::Get().Quit(); }

engine::Routine NetworkHandler::WaitExit() {
    co_await engine::WaitForSeconds(0.5f);
    ExitApp();
}

// --- The error report ---

std::string NetworkHandler::MaskCredentials(const std::string& text) {
    // Applied to the message texts the client wrote, so each credential sits as "name": "value" once
    // per message; an escaped quote inside the value stays inside it.
    std::string out = text;
    for (const char* name : {"\"fbkey\"", "\"fb_exchange_token\""}) {
        std::size_t from = 0;
        while ((from = out.find(name, from)) != std::string::npos) {
            std::size_t p = from + std::char_traits<char>::length(name);
            while (p < out.size() && (out[p] == ' ' || out[p] == ':' || out[p] == '\n' || out[p] == '\t')) ++p;
            if (p >= out.size() || out[p] != '"') {
                from = p;
                continue;
            }
            std::size_t end = p + 1;
            while (end < out.size() && out[end] != '"') end += out[end] == '\\' ? 2 : 1;
            if (end >= out.size()) end = out.size() - 1;
            out.replace(p + 1, end - p - 1, kCredentialMask);
            from = p + 1 + std::char_traits<char>::length(kCredentialMask) + 1;
        }
    }
    return out;
}

void NetworkHandler::SendError(int actid, const std::string& msg, const std::string& received) {
    Json& report = JObjectSpawn();
    report["time"] = IsoUtc(utcTicks() / 10000);
    jarray = Json::array();
    std::deque<int> order;
    {
        std::lock_guard lock(lock_);
        order = sendmsgOrder;
    }
    auto textOf = [](const std::map<int, std::string>& texts, int act) {
        auto it = texts.find(act);
        return it == texts.end() ? std::string() : MaskCredentials(it->second);
    };
    for (const int act : order) {
        Json& pair = JObjectSpawn();
        pair["send"] = textOf(lastSendMsg, act);
        pair["receive"] = textOf(lastReceiveMsg, act);
        jarray.push_back(pair);
    }
    report["last packets"] = jarray;
    report["send"] = textOf(lastSendMsg, actid);
    report["receive"] = MaskCredentials(received);
    report["msg"] = MaskCredentials(msg);
    GlobalData::SendError(report.dump(2));
    JObjectClear();
    jarray = Json::array();
}

void RegisterNetworkHandler(engine::ComponentRegistry& registry) {
    registry.Register<NetworkHandler>(NetworkHandler::kTypeName);
}

} // namespace Tarvo::Lib
