#pragma once
// The socket act client: a scene component that speaks the game's acts to a socket server over a
// WebSocket, as JSON text. A request is {"uid", "act", "data"}; a reply {"result" or "process", "act",
// "data"}. Every sent message waits in `sendedMSG` for its reply; one unanswered for more than six seconds
// is sent once more after three seconds, and the next time-out after that gives up with a reaction of its
// act. The recent traffic goes into error reports (credentials masked), reply times into the preference
// "packetTimes".
//
// Nothing in the game creates it: the in-app server answers every act. Started, it is added to a
// long-lived object and opened with the server's address; from then on the server drives it.
//
// Threads: the time check (one per opened connection) and the two periodic messages run on worker
// threads and call Send; everything else runs on the main thread. The lists they share are guarded by
// Lock(); the workers end cleanly when the client is closed or goes.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Result.h"
#include "engine/object/Component.h"
#include "engine/object/Routine.h"
#include "server_link/socket/IWebSocket.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class GlobalData;
class ISocketStage_v1;
class SocketClientHooks;

class NetworkHandler : public engine::Component {
public:
    using Json = nlohmann::ordered_json;
    using Action = std::function<void()>;

    static constexpr const char* kTypeName = "NetworkHandler";
    static constexpr const char* kPacketTimesKey = "packetTimes";
    // The local copy of the game data under the persistent data folder; the title reads the same name.
    static constexpr const char* kGameDataFile = "{0}\\Games\\gdata";
    // What replaces a credential's value in an error report.
    static constexpr const char* kCredentialMask = "********";
    static constexpr int kOrderKeep = 3;
    static constexpr int kPacketTimeSamples = 10;

    // A sent message without its reply yet: the act and its UTC send time in 100 ns ticks.
    struct SendedMSG {
        int actID = 0;
        std::int64_t time = 0;
        SendedMSG(int act, std::int64_t ticks) : actID(act), time(ticks) {}
        friend bool operator==(const SendedMSG&, const SendedMSG&) = default;
    };

    // Reusable JSON objects for building messages; grows when empty.
    class JObjectPool {
    public:
        explicit JObjectPool(int size);
        [[nodiscard]] std::unique_ptr<Json> ObjectSpawn();
        // Empties the object and puts it back last.
        void ObjectDespawn(std::unique_ptr<Json> obj);
        [[nodiscard]] std::size_t Size() const;

    private:
        std::deque<std::unique_ptr<Json>> pool;
        mutable std::mutex _sync;
    };

    NetworkHandler();
    ~NetworkHandler() override;

    // --- Connection and transport ---
    void Init() {}
    void EventRegister() {}
    // Makes the connection and starts opening; false when the address is refused.
    bool Open(const std::string& uri);
    // Any thread.
    void Send(int actid, const std::string& msg);
    void OnMessage(const std::string& msg);
    void OnBinary(const std::vector<std::uint8_t>& data);
    void OnOpen();
    void OnError(const std::string& error);
    void OnClose(int code, const std::string& reason);
    // The time-check loop of a worker thread; `generation` names the connection it serves.
    void CheckMSGTime(int generation);
    // One pass of it: late entries move from the sent list to the time-over list.
    void CheckMSGTimeStep();
    engine::Routine TimeOverAction();
    engine::Routine ReSend(int actid, std::string msg);
    engine::Routine FailAction(int actid, std::string msg);
    void CheckReceive(int actid);
    void CheckLogin();
    void OnResumeSocket();
    void LobbyLoad();
    void Close();
    void ExitApp();
    engine::Routine WaitExit();
    Json& JObjectSpawn();
    void JObjectClear();
    void SendError(int actid, const std::string& msg, const std::string& received);
    // Sends `content` as a mail through the mail server of the settings; false when it did not go.
    // Blocks until the server answers: call it off the main thread.
    static bool SendMail(const std::string& content);
    // Replaces the values of the credential members in a message text.
    [[nodiscard]] static std::string MaskCredentials(const std::string& text);

    // --- Act requests ---
    void EvNet_Send();
    void EvNet_Period();
    void EvNet_PeriodStop();
    void PeriodicMsg10500(std::int64_t key);
    void PeriodicMsg10200(std::int64_t key);
    // A periodic routine's pause: false once its flag is off or the client goes.
    bool PeriodicPause(std::int64_t ms, const std::function<bool()>& enabled);

    // --- Replies ---
    engine::Routine MessageCor(std::string msg);
    // Applies one received text at once (what MessageCor's single step does).
    void HandleMessage(const std::string& msg);
    void GetCoin(const Json& data);
    void GetTopCoin(const Json& data);
    void GetExp(const Json& data);
    void GetChip(const Json& data);
    void GetBoost(const Json& data);

    // --- Game data and player data ---
    void GetLobbyData();
    engine::Result<void> SetGameData(const Json& token);
    engine::Result<void> CheckGameData(const Json& token);
    engine::Result<void> SetUserData(const Json& token);

    // --- State (the lists marked shared are guarded by Lock()) ---
    GlobalData* gData = nullptr;
    std::unique_ptr<IWebSocket> socket;
    std::vector<SendedMSG> sendedMSG;  // shared
    std::vector<SendedMSG> removeList; // shared
    std::deque<SendedMSG> timeoverMSG; // shared
    int failCount = 0;
    std::atomic<bool> isThreadRunning{false};
    Action ConnectAction;
    Action LoadAction;
    std::int64_t origin = 0; // unix ms of 1970-01-01
    int cuid = 0, cchannel = 0;
    int toCh = 0;
    std::string wsid;
    engine::RoutineHandle timeOverAction;
    JObjectPool pool{5};
    std::vector<std::unique_ptr<Json>> toReturn;
    std::map<int, std::string> lastSendMsg;
    std::map<int, std::string> lastReceiveMsg;
    std::deque<int> sendmsgOrder; // shared
    Json jarray = Json::array();
    std::map<std::int64_t, bool> periodicEnabled; // shared
    std::map<int, std::vector<float>> packetTimes;
    std::map<int, std::int64_t> packetSendTime; // shared; UTC ticks
    int lastFailAct = 0;
    float resendWait = 3.0f;
    std::atomic<bool> applicationPause{false};

    // Makes the connection of Open; a test puts its own here.
    WebSocketFactory socketFactory;
    // UTC now in 100 ns ticks; the engine's clock unless a test scripts it. Any thread.
    std::function<std::int64_t()> utcTicks;

    [[nodiscard]] std::mutex& Lock() const { return lock_; }
    // The running engine-v1 stage's hub, or none.
    [[nodiscard]] static ISocketStage_v1* Stage();
    // Worker threads still alive (time checks and periodic routines).
    [[nodiscard]] int WorkerCount() const;

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void StartWorker(std::function<void()> body);
    void JoinWorkers(bool all);
    // Sleeps `ms`, or less once the client goes or `stop` holds; false when the worker must end.
    bool Pause(std::int64_t ms, const std::function<bool()>& stop);
    // Ends every worker (the client goes).
    void EndWorkers();
    // Has sleeping workers look at their flags again.
    void WakeWorkers();
    void SendBuilt(int act, Json& msg, bool store);
    void StorePacketTimes();
    void ForgetOldTexts();
    class Reply;     // the reply acts' table (NetworkHandlerReplies.cpp)
    class RoomReply; // the room, jackpot-time and feature replies' table (NetworkHandlerRoomReplies.cpp)
    class Request;   // the requests' table (NetworkHandlerRequests.cpp)
    void ApplyReply(int act, const Json& data, const std::string& msg);
    bool ApplyRoomReply(int act, const Json& data);

    mutable std::mutex lock_;
    std::mutex socketLock_; // held while a send uses the connection
    mutable std::mutex workerLock_;
    std::vector<Worker> workers_;
    std::mutex pauseLock_;
    std::condition_variable pauseCv_;
    bool going_ = false;
    std::atomic<int> generation_{0};
    SocketClientHooks* hooks_ = nullptr;
};

// The socket act client's scene component, registered by RegisterServerLinkComponents.
void RegisterNetworkHandler(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
