#include <atomic>
#include <chrono>
#include <thread>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/records/user/User.h"
#include "core/settings/NetworkSetting.h"
#include "core/settings/NotiSetting.h"
#include "core/util/UtilPrefs.h"
#include "server_link/socket/SocketFixture.h"

namespace Tarvo::Lib::testing {
namespace {

constexpr std::int64_t kSecond = 10'000'000; // ticks

class SocketTransport : public SocketFixture {
protected:
    SocketTransport() {
        client->utcTicks = [this] { return now.load(); };
    }
    ~SocketTransport() override { EndClient(); } // its clock reads this fixture's time
    // An open connection without its workers: the time check is stepped by hand.
    void OpenQuiet() {
        ASSERT_TRUE(client->Open("wss://socket.test/game"));
        socket->open = true;
    }
    void At(double seconds) { now = start + static_cast<std::int64_t>(seconds * kSecond); }
    [[nodiscard]] bool Waiting(int act) {
        std::lock_guard lock(client->Lock());
        for (const auto& m : client->sendedMSG) {
            if (m.actID == act) return true;
        }
        return false;
    }
    [[nodiscard]] std::size_t TimedOut() {
        std::lock_guard lock(client->Lock());
        return client->timeoverMSG.size();
    }

    const std::int64_t start = 1'700'000'000LL * kSecond;
    std::atomic<std::int64_t> now{start};
};

TEST_F(SocketTransport, AReplyLaterThanSixSecondsIsLateAndNotBefore) {
    OpenQuiet();
    client->Send(kSockActPortrait, "{}");
    struct Row {
        double age;
        bool late;
    };
    for (const Row& row : {Row{5.9, false}, Row{6.0, false}, Row{6.1, true}}) {
        At(row.age);
        client->CheckMSGTimeStep();
        EXPECT_EQ(Waiting(kSockActPortrait), !row.late) << row.age;
        EXPECT_EQ(TimedOut(), row.late ? 1u : 0u) << row.age;
    }
}

TEST_F(SocketTransport, AnAnswerAtFiveNineSecondsTakesTheEntryAndTimesTheReply) {
    OpenQuiet();
    client->Send(kSockActPortrait, "{}");
    At(5.9);
    client->HandleMessage(SocketFixture::Reply(kSockActPortrait, Json::object()));
    At(6.1);
    client->CheckMSGTimeStep();
    EXPECT_FALSE(Waiting(kSockActPortrait));
    EXPECT_EQ(TimedOut(), 0u);
    ASSERT_EQ(client->packetTimes[kSockActPortrait].size(), 1u);
    EXPECT_FLOAT_EQ(client->packetTimes[kSockActPortrait][0], 5.9f);
}

TEST_F(SocketTransport, TheFirstTimeOutIsSentAgainThreeSecondsLaterFromTheFieldsAsThen) {
    OpenSocket(); // the time-over routine runs from here
    gd().usr.uExt.name = "Ann";
    gd().actID = kSockActName;
    client->EvNet_Send();
    ASSERT_EQ(socket->sent.size(), 1u);
    At(6.1);
    client->CheckMSGTimeStep();
    ASSERT_TRUE(e.RunUntil([&] { return client->lastFailAct == kSockActName; }, 200));
    const double resendStart = e.time().time;
    gd().usr.uExt.name = "Bea"; // changed while the resend waits
    gd().actID = 0;
    e.RunFor(3.0 - 2.0 / 60);
    EXPECT_EQ(socket->sent.size(), 1u) << "resent before three seconds";
    ASSERT_TRUE(e.RunUntil([&] { return socket->sent.size() == 2; }, 5));
    EXPECT_NEAR(e.time().time - resendStart, 3.0, 1.5 / 60);
    EXPECT_EQ(LastSent()["data"]["name"], "Bea");
    EXPECT_EQ(gd().actID, kSockActName);
    EXPECT_EQ(client->failCount, 1);

    // Its reply hides the wait image and clears the resend mark.
    auto* wait = engine::GameObject::Create("wait");
    gd().waitImage = engine::Ref<engine::GameObject>(wait);
    client->HandleMessage(SocketFixture::Reply(kSockActName, Json::object()));
    EXPECT_EQ(client->lastFailAct, 0);
    EXPECT_FALSE(wait->activeSelf());
}

TEST_F(SocketTransport, TheNextTimeOutAfterAResendGivesUpAndStartsCountingAgain) {
    OpenSocket();
    Listen({EnumEvent::EvPop_ErrorQuit, EnumEvent::EvPop_Gift});
    auto* wait = engine::GameObject::Create("wait");
    gd().waitImage = engine::Ref<engine::GameObject>(wait);
    client->failCount = 1; // one time-out already resent
    struct Row {
        int act;
        int quits, gifts;
        bool hidesWait;
    };
    for (const Row& row : {Row{kSockActLobbyData, 1, 0, false}, Row{kSockActGiftList, 0, 1, true},
                           Row{kSockActSpinBatch, 0, 0, true}, Row{kSockActName, 0, 0, false}}) {
        client->failCount = 1;
        wait->SetActive(true);
        heard.clear();
        const std::size_t sentBefore = socket->sent.size();
        {
            std::lock_guard lock(client->Lock());
            client->timeoverMSG.emplace_back(row.act, now.load());
        }
        ASSERT_TRUE(e.RunUntil([&] { return TimedOut() == 0; }, 200)) << row.act;
        e.RunFor(4.0);
        EXPECT_EQ(client->failCount, 0) << row.act;
        EXPECT_EQ(socket->sent.size(), sentBefore) << row.act << ": a give-up sends nothing";
        EXPECT_EQ(wait->activeSelf(), !row.hidesWait) << row.act;
        EXPECT_EQ(Heard(EnumEvent::EvPop_ErrorQuit), row.quits) << row.act;
        EXPECT_EQ(Heard(EnumEvent::EvPop_Gift), row.gifts) << row.act;
    }
}

TEST_F(SocketTransport, TheLobbyDataRequestIsSentAgainAtOnce) {
    OpenSocket();
    client->wsid = "ws-9";
    client->GetLobbyData();
    {
        std::lock_guard lock(client->Lock());
        client->timeoverMSG.emplace_back(kSockActLobbyData, now.load());
    }
    ASSERT_TRUE(e.RunUntil([&] { return socket->sent.size() == 2; }, 200));
    EXPECT_EQ(client->lastFailAct, kSockActLobbyData);
    const Json again = LastSent();
    EXPECT_EQ(again["act"], kSockActLobbyData);
    EXPECT_EQ(again["data"]["wsid"], "ws-9");
}

TEST_F(SocketTransport, TimeOutsOfThePeriodicAndOverlapActsAreDropped) {
    OpenSocket();
    for (int act : {kSockActNotices, kSockActRoomState, kSockActOverlap}) {
        std::lock_guard lock(client->Lock());
        client->timeoverMSG.emplace_back(act, now.load());
    }
    e.RunFor(8.0);
    EXPECT_EQ(TimedOut(), 0u);
    EXPECT_EQ(client->failCount, 0);
    EXPECT_EQ(client->lastFailAct, 0);
    EXPECT_TRUE(socket->sent.empty());
}

TEST_F(SocketTransport, ASendWithoutAnOpenSocketRecordsNothing) {
    Listen({EnumEvent::EvPop_ErrorStop});
    client->Send(kSockActLobbyState, "{}"); // no socket at all
    ASSERT_TRUE(client->Open("wss://socket.test/game"));
    client->Send(kSockActLobbyState, "{}"); // made, not open
    client->Send(kSockActNotices, "{}");
    client->Send(kSockActRoomState, "{}");
    EXPECT_EQ(Heard(EnumEvent::EvPop_ErrorStop), 0) << "raised one frame later";
    e.RunFrames(2);
    EXPECT_EQ(Heard(EnumEvent::EvPop_ErrorStop), 2);
    std::lock_guard lock(client->Lock());
    EXPECT_TRUE(client->sendedMSG.empty());
    EXPECT_TRUE(client->sendmsgOrder.empty());
    EXPECT_TRUE(client->packetSendTime.empty());
    EXPECT_TRUE(socket->sent.empty());
}

TEST_F(SocketTransport, ASendThatThrowsIsIgnored) {
    OpenQuiet();
    socket->failSend = true;
    client->Send(kSockActName, "{}");
    std::lock_guard lock(client->Lock());
    EXPECT_TRUE(client->sendedMSG.empty());
    EXPECT_TRUE(client->sendmsgOrder.empty());
}

TEST_F(SocketTransport, TheTenthReplyTimeOfAnActEmptiesItsList) {
    OpenQuiet();
    for (int i = 1; i <= 10; ++i) {
        client->Send(kSockActName, "{}");
        now += kSecond / 10;
        client->CheckReceive(kSockActName);
        EXPECT_EQ(client->packetTimes[kSockActName].size(), static_cast<std::size_t>(i % 10)) << i;
    }
}

TEST_F(SocketTransport, ReplyTimesAreStoredAtQuitAndRestoredWhenTheClientComesUp) {
    client->packetTimes[kSockActName] = {0.5f, 1.25f};
    client->packetTimes[kSockActLobbyState] = {2.0f};
    e.Quit();
    const std::optional<std::string> stored = UtilPrefs::GetString(NetworkHandler::kPacketTimesKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(JsonText::Parse(*stored), JsonText::Parse(R"({"20000":[2.0],"20600":[0.5,1.25]})"));

    auto* again = engine::GameObject::Create("net2")->AddComponent<NetworkHandler>();
    EXPECT_EQ(again->packetTimes, client->packetTimes);
}

TEST_F(SocketTransport, ARepliedActKeepsItsTextsWhileATimeOutOrSocketErrorForgetsOldOnes) {
    OpenQuiet();
    for (int act : {kSockActName, kSockActPortrait, kSockActLobbyState, kSockActShopOpen, kSockActGiftList}) {
        client->lastSendMsg[act] = "sent";
        client->lastReceiveMsg[act] = "got";
        client->Send(act, "{}");
    }
    client->CheckReceive(kSockActGiftList);
    {
        std::lock_guard lock(client->Lock());
        EXPECT_EQ(client->sendmsgOrder, (std::deque<int>{kSockActLobbyState, kSockActShopOpen, kSockActGiftList}));
    }
    EXPECT_EQ(client->lastSendMsg.count(kSockActName), 1u) << "a reply trims the order only";

    client->Send(kSockActName, "{}");
    client->OnError("reset by peer");
    std::lock_guard lock(client->Lock());
    EXPECT_EQ(client->sendmsgOrder, (std::deque<int>{kSockActShopOpen, kSockActGiftList, kSockActName}));
    EXPECT_EQ(client->lastSendMsg.count(kSockActLobbyState), 0u);
    EXPECT_EQ(client->lastReceiveMsg.count(kSockActLobbyState), 0u);
    EXPECT_EQ(client->lastSendMsg.count(kSockActName), 1u);
}

TEST_F(SocketTransport, TheErrorReportCarriesTheRecentTrafficWithCredentialsMasked) {
    OpenQuiet();
    gd().facebookID = "fb-1";
    gd().facebookKey = "EAAB\\\"secret-token";
    gd().actID = kSockActLogin;
    client->EvNet_Send();
    client->HandleMessage(
        R"({"result":true,"act":30000,"data":{"ready":true,"list":false,"wsid":"w","del":false,"reconn":false}})");
    gd().actID = kSockActTokenExchange;
    client->EvNet_Send();
    client->lastSendMsg.erase(kSockActTokenExchange); // forgotten: listed with two empty texts
    client->SendError(kSockActLogin, "bad fbkey", R"({"fb_exchange_token": "EAAB-other"})");
    ASSERT_EQ(reports->reports.size(), 1u);
    const std::string& text = reports->reports[0];
    EXPECT_EQ(text.find("secret-token"), std::string::npos) << text;
    EXPECT_EQ(text.find("EAAB"), std::string::npos) << text;
    const Json report = JsonText::Parse(text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : report.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "last packets", "send", "receive", "msg"}));
    EXPECT_EQ(report["time"], "2023-11-14T22:13:20.000Z") << "the client's own clock";
    ASSERT_EQ(report["last packets"].size(), 2u);
    const Json loginSent = JsonText::Parse(report["last packets"][0]["send"].get<std::string>());
    EXPECT_EQ(loginSent["data"]["fbkey"], NetworkHandler::kCredentialMask);
    EXPECT_EQ(loginSent["data"]["fbId"], "fb-1");
    EXPECT_EQ(JsonText::Parse(report["last packets"][0]["receive"].get<std::string>())["data"]["wsid"], "w");
    EXPECT_EQ(report["last packets"][1], JsonText::Parse(R"({"send":"","receive":""})"));
    EXPECT_EQ(JsonText::Parse(report["send"].get<std::string>())["data"]["fbkey"], NetworkHandler::kCredentialMask);
    EXPECT_EQ(JsonText::Parse(report["receive"].get<std::string>())["fb_exchange_token"],
              NetworkHandler::kCredentialMask);
    EXPECT_EQ(report["msg"], "bad fbkey");
}

TEST(SocketMask, MasksEachCredentialValueAndNothingElse) {
    struct Row {
        std::string in, out;
    };
    const std::string m = NetworkHandler::kCredentialMask;
    for (const Row& r : {Row{R"({"fbkey": "abc", "fbId": "abc"})", R"({"fbkey": ")" + m + R"(", "fbId": "abc"})"},
                         Row{R"({"fbkey":"a\"b","x":1})", R"({"fbkey":")" + m + R"(","x":1})"},
                         Row{R"({"fb_exchange_token" : "t1"}{"fbkey":"t2"})",
                             R"({"fb_exchange_token" : ")" + m + R"("}{"fbkey":")" + m + R"("})"},
                         Row{R"({"fbkey": 12})", R"({"fbkey": 12})"}, Row{"no json", "no json"}}) {
        EXPECT_EQ(NetworkHandler::MaskCredentials(r.in), r.out) << r.in;
    }
}

TEST_F(SocketTransport, OpeningRefusedLeavesNoSocket) {
    client->socketFactory = [](const std::string& uri, IWebSocket::Callbacks cb) {
        return MakeBeastWebSocket(uri, cb);
    };
    EXPECT_FALSE(client->Open("ws://socket.test/game")) << "plain WebSocket is refused";
    EXPECT_FALSE(client->Open("https://socket.test/"));
    EXPECT_EQ(client->socket, nullptr);
}

TEST_F(SocketTransport, OpeningStartsTheTimeCheckTheTimeOverRoutineAndTheHeartbeat) {
    gd().network.heartbitTi = 0.2f;
    OpenSocket();
    EXPECT_EQ(socket->pingMs, 200);
    EXPECT_TRUE(socket->pinging);
    EXPECT_TRUE(client->timeOverAction.IsRunning());
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return client->isThreadRunning.load();
        },
        3000));
    EXPECT_EQ(client->WorkerCount(), 1);
    // The loop moves a late message by itself.
    client->Send(kSockActName, "{}");
    At(7);
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return !Waiting(kSockActName);
        },
        2000));
    client->Close();
    EXPECT_TRUE(socket->closed);
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return client->WorkerCount() == 0;
        },
        3000))
        << "the time check ends when the client closes";
}

TEST_F(SocketTransport, ConnectionReadyRunsTheConnectActionOnce) {
    OpenQuiet();
    for (int i = 0; i < 2; ++i) client->HandleMessage(Reply(kSockActConnState, {{"state", 0}, {"delstate", 4}}));
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(LastSent()["act"], kSockActLogin);
    EXPECT_EQ(gd().delState, 4);
    EXPECT_FALSE(client->ConnectAction);
}

TEST_F(SocketTransport, ResumingWithAnOpenSocketRestartsThePeriodicMessagesOutsideTheLoadingScene) {
    OpenQuiet();
    struct Row {
        EnumSceneState scene;
        bool restarts;
    };
    for (const Row& row : {Row{EnumSceneState::Es_LobbyScene, true}, Row{EnumSceneState::Es_LoadingScene, false}}) {
        gd().enumSceneState = row.scene;
        const std::size_t before = socket->sent.size();
        e.SetPaused(true);
        EXPECT_TRUE(client->applicationPause);
        e.SetPaused(false);
        EXPECT_FALSE(client->applicationPause);
        const bool sent = e.RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return socket->sent.size() > before;
            },
            300);
        EXPECT_EQ(sent, row.restarts) << static_cast<int>(row.scene);
        client->EvNet_PeriodStop();
    }
}

TEST_F(SocketTransport, ResumingWithoutAnOpenSocketReconnectsThroughTheLobby) {
    e.SetPaused(true);
    e.SetPaused(false);
    OpenQuiet();
    Listen({EnumEvent::EvNet_Send, EnumEvent::EvNet_PeriodStop});
    client->HandleMessage(Reply(kSockActConnState, {{"state", 0}, {"delstate", 0}}));
    EXPECT_TRUE(socket->sent.empty()) << "no new sign-in";
    e.RunFrames(1);
    EXPECT_EQ(gd().actID, kSockActReconnect);
    EXPECT_EQ(Heard(EnumEvent::EvNet_Send), 1);
    ASSERT_TRUE(client->LoadAction);

    client->HandleMessage(Reply(kSockActReconnect, {{"connState", 0}}));
    EXPECT_EQ(LastSent()["act"], kSockActLobbyData);
    gd().selectRClass = 2;
    gd().bettingTable = {1, 2};
    client->HandleMessage(Reply(kSockActLobbyState, {{"daily", 1}, {"giftCnt", 3}, {"timeOrder", false}}));
    EXPECT_EQ(Heard(EnumEvent::EvNet_PeriodStop), 1);
    EXPECT_EQ(gd().selectRClass, -1);
    EXPECT_TRUE(gd().bettingTable.empty());
    EXPECT_EQ(gd().nextSceneState, EnumSceneState::Es_LobbyScene);
    EXPECT_FALSE(client->LoadAction) << "once";
}

TEST_F(SocketTransport, TheClientGoingEndsItsWorkersCleanly) {
    gd().noti.notiCallTi = 60;
    OpenSocket();
    client->EvNet_Period();
    ASSERT_TRUE(e.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return client->WorkerCount() == 2;
        },
        3000));
    const auto t0 = std::chrono::steady_clock::now();
    e.Destroy(client->gameObject());
    e.RunFrames(1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2)) << "no wait for a pause to run out";
}

TEST_F(SocketTransport, ASecondTimeOutBeforeAGiveUpGivesUpOnItsOwnAct) {
    OpenSocket();
    auto* wait = engine::GameObject::Create("wait");
    gd().waitImage = engine::Ref<engine::GameObject>(wait);
    gd().actID = kSockActName;
    client->EvNet_Send();
    At(6.1);
    client->CheckMSGTimeStep();
    ASSERT_TRUE(e.RunUntil([&] { return socket->sent.size() == 2; }, 400)) << "the first time-out is resent";
    EXPECT_EQ(client->failCount, 1);
    EXPECT_EQ(client->lastFailAct, kSockActName);

    // The resent message goes unanswered as well, and another act times out with it.
    gd().actID = kSockActSpinBatch;
    {
        std::lock_guard lock(client->Lock());
        client->sendedMSG.emplace_back(kSockActSpinBatch, now.load());
    }
    wait->SetActive(true);
    At(20);
    client->CheckMSGTimeStep();
    EXPECT_EQ(TimedOut(), 2u);
    // One per second: the resent act gives up first, then the next one starts counting afresh.
    ASSERT_TRUE(e.RunUntil([&] { return TimedOut() == 1; }, 200));
    e.RunFrames(2);
    EXPECT_EQ(client->failCount, 0) << "given up on the resent act";
    ASSERT_TRUE(e.RunUntil([&] { return TimedOut() == 0; }, 200));
    EXPECT_EQ(client->failCount, 1) << "the spin batch's time-out is a first one again";
    EXPECT_EQ(client->lastFailAct, kSockActSpinBatch);
    EXPECT_EQ(socket->sent.size(), 2u) << "nothing sent on the give-up";
}

TEST_F(SocketTransport, AReplyDoesNotClearTheTimeOutCount) {
    OpenQuiet();
    client->failCount = 1;
    client->Send(kSockActName, "{}");
    client->HandleMessage(Reply(kSockActName, Json::object()));
    EXPECT_EQ(client->failCount, 1);
}

TEST(SocketPool, GrowsWhenEmptyAndTakesObjectsBackEmptied) {
    NetworkHandler::JObjectPool pool(2);
    std::unique_ptr<Json> a = pool.ObjectSpawn();
    std::unique_ptr<Json> b = pool.ObjectSpawn();
    std::unique_ptr<Json> c = pool.ObjectSpawn(); // made anew
    EXPECT_EQ(pool.Size(), 0u);
    (*a)["x"] = 1;
    Json* reused = a.get();
    pool.ObjectDespawn(std::move(a));
    pool.ObjectDespawn(std::move(b));
    pool.ObjectDespawn(std::move(c));
    EXPECT_EQ(pool.Size(), 3u);
    std::unique_ptr<Json> again = pool.ObjectSpawn();
    EXPECT_EQ(again.get(), reused) << "the oldest returned comes out first";
    EXPECT_EQ(*again, Json::object());
}

} // namespace
} // namespace Tarvo::Lib::testing
