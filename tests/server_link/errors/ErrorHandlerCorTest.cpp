#include "server_link/errors/ErrorHandlerCor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "core/text/TextModule.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "platform/net/UdpSender.h"
#include "server_link/ServerLinkComponents.h"
#include "support/AllocationCounter.h"
#include "support/UdpCollector.h"

namespace Tarvo::Lib {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kNow = 1798367400; // the fixture's clock, 2026-12-27 10:30 UTC

class ErrorChannelTest : public testing::GlobalDataFixture {
protected:
    ErrorChannelTest() {
        RegisterServerLinkComponents();
        engine::Settings::Set("app_version", "20231");
        GlobalData::SetErrorUrl("127.0.0.1");
        GlobalData::SetErrorPort(collector.Port());
        for (auto ev : {EnumEvent::EvPlay_Pause, EnumEvent::EvPlay_PlayOff, EnumEvent::EvPop_ErrorLobby,
                        EnumEvent::EvPop_ErrorQuitMsg}) {
            EventBag::AddListening(ev, [this, ev] { heard.push_back(std::string(EnumEventName(ev))); });
        }
    }

    ErrorHandlerCor& handler() {
        auto* h = gd().GetComponent<ErrorHandlerCor>();
        EXPECT_NE(h, nullptr);
        return *h;
    }
    // The n-th datagram, parsed; waits (bounded) for it.
    nlohmann::ordered_json Datagram(std::size_t n) {
        EXPECT_TRUE(collector.WaitFor(n + 1, 3000ms)) << "datagram " << n << " did not arrive";
        const auto texts = collector.Texts();
        if (texts.size() <= n) return {};
        return JsonText::Parse(texts[n]);
    }
    bool NothingArrives() { return !collector.WaitFor(1, 200ms); }

    void InStage(int sno) {
        gd().enumSceneState = EnumSceneState::Es_StageScene;
        gd().selectSNo = sno;
    }

    testsupport::UdpCollector collector;
    std::vector<std::string> heard;
};

std::string Quoted(const std::string& s) { return nlohmann::ordered_json(s).dump(); }

// A UDP socket bound to a port of the system's choosing, held until it goes.
struct HeldPort {
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int port = 0;
    HeldPort() {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~HeldPort() { ::close(fd); }
};
// A port nothing holds at the moment.
int FreePort() { return HeldPort().port; }

// Reports leave from the collector ports of the moment the handler comes up, as their source ports: the
// error port for reports, the game-log port for game-log lines.
TEST_F(ErrorChannelTest, ReportsLeaveFromTheCollectorPortsAsSourcePorts) {
    const int errPort = FreePort(), logPort = FreePort();
    GlobalData::SetErrorPort(errPort);
    GlobalData::SetGamelogPort(logPort);
    GlobalData::SetErrorUrl("127.0.0.1:" + std::to_string(collector.Port()));
    EXPECT_EQ(handler().channel()->LocalPort(), errPort);
    EXPECT_EQ(handler().udpLogClient()->LocalPort(), logPort);
    GlobalData::SendError("from the error port");
    EXPECT_EQ(Datagram(0)["log"], "from the error port");
    EXPECT_EQ(collector.Datagrams()[0].fromPort, errPort);
}

// A port another program holds: the socket takes one the system picks, and reports still go out.
TEST_F(ErrorChannelTest, ATakenSourcePortFallsBackToOneTheSystemPicks) {
    const HeldPort taken, takenLog;
    GlobalData::SetErrorPort(taken.port);
    GlobalData::SetGamelogPort(takenLog.port);
    GlobalData::SetErrorUrl("127.0.0.1:" + std::to_string(collector.Port()));
    const int local = handler().channel()->LocalPort();
    EXPECT_NE(local, taken.port);
    EXPECT_GT(local, 0);
    EXPECT_NE(handler().udpLogClient()->LocalPort(), takenLog.port);
    EXPECT_GT(handler().udpLogClient()->LocalPort(), 0);
    GlobalData::SendError("still sent");
    EXPECT_EQ(Datagram(0)["log"], "still sent");
    EXPECT_EQ(collector.Datagrams()[0].fromPort, local);
}

TEST_F(ErrorChannelTest, SendErrorIsOneDatagramInItsExactForm) {
    GlobalData& g = gd();
    g.usr.uExt.sPack = "us1";
    g.usr.uInfo.uid = 4242;
    g.facebookID = "fb-1";
    g.version = 7;
    g.actID = 11000;
    g.ty = 3;
    InStage(500);
    GlobalData::SendError("bad \"stage\" document");

    ASSERT_TRUE(collector.WaitFor(1, 3000ms));
    const std::string expected =
        R"({"game":"slot","sPack":"us1","compile":"release","ver":20231,"os":)" + Quoted(UDPPacket::OperatingSystem()) +
        R"(,"device":)" + Quoted(UDPPacket::DeviceModel()) +
        R"(,"country":"kr","actId":110003,"sNo":500,"var":"{\"uid\":\"4242\",\"fbid\":\"fb-1\",\"actionState\":\"None\",\"sNo\":\"500\",\"ver\":7}","log":"bad \"stage\" document","actionState":"None"})";
    EXPECT_EQ(collector.Texts().at(0), expected);
}

TEST_F(ErrorChannelTest, OutsideAStageTheStageIsZeroAndHostWithPortWins) {
    GlobalData& g = gd();
    g.selectSNo = 500; // selected, but the lobby is showing
    g.enumSceneState = EnumSceneState::Es_LobbyScene;
    GlobalData::SetErrorPort(1); // ignored: the address names its own port
    GlobalData::SetErrorUrl("127.0.0.1:" + std::to_string(collector.Port()));
    ReportError("divide by zero, at Pay"); // core code reaches the collector too

    const auto j = Datagram(0);
    EXPECT_EQ(j["sNo"], 0);
    EXPECT_EQ(j["sPack"], nullptr); // no player record yet
    EXPECT_EQ(j["log"], "divide by zero, at Pay");
    const auto var = JsonText::Parse(j["var"].get<std::string>());
    EXPECT_EQ(var.dump(), R"({"uid":"0","fbid":"0","actionState":"None","sNo":"0","ver":0})");
}

TEST_F(ErrorChannelTest, AnAddressWithABadPortOrNoHostDropsTheReport) {
    for (const std::string url : {"127.0.0.1:notaport", "", "a:b:c"}) {
        GlobalData::SetErrorUrl(url);
        GlobalData::SendError("lost");
    }
    EXPECT_TRUE(NothingArrives());
}

struct SceneCase {
    const char* name;
    EnumSceneState scene;
    EnumSceneState pre;
    bool tutorial;
    std::vector<std::string> atOnce, nextFrame;
    bool maintenance;
};

class OverrunByScene : public ErrorChannelTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(OverrunByScene, IsReportedWithTheRingThenHandledByScene) {
    const SceneCase& c = GetParam();
    GlobalData& g = gd();
    g.selectSNo = 800;
    g.enumSceneState = c.scene;
    g.preSceneState = c.pre;
    g.isTutorial = c.tutorial;
    g.topState = EnumTopState::Es_Popup;
    EventBag::AddListening(EnumEvent::EvNet_Send, [] {});
    EventBag::Invoke(EnumEvent::EvNet_Send);
    EventBag::Invoke(EnumEvent::EvNet_Send); // the same event twice in a row is one entry
    heard.clear();

    g.ActionStart(EnumActionState::Engine_SpinStart, 5);
    e.RunFor(4.9);
    EXPECT_TRUE(NothingArrives());
    // Stops right after the frame in which the watch ran out.
    ASSERT_TRUE(e.RunUntil([&] { return !handler().IsWatched(EnumActionState::Engine_SpinStart); }, 30));
    EXPECT_EQ(heard, c.atOnce);
    e.RunFrames(1);
    std::vector<std::string> all = c.atOnce;
    all.insert(all.end(), c.nextFrame.begin(), c.nextFrame.end());
    EXPECT_EQ(heard, all);

    const auto j = Datagram(0);
    EXPECT_EQ(j["actionState"], "Engine_SpinStart");
    EXPECT_EQ(j["log"], "action Engine_SpinStart time over!{\"time\":" + std::to_string(kNow) +
                            ",\"errorMsg\":\"event call EvNet_Send\",\"stackTrace\":\"\"}\nEngine_SpinStart");
    // The report emptied the ring; only the events the handling raised since are in it.
    EXPECT_EQ(handler().ring().Count(), c.atOnce.size());
    EXPECT_FALSE(handler().IsWatched(EnumActionState::Engine_SpinStart));

    if (c.maintenance) {
        EXPECT_EQ(g.maintenanceStage, std::vector<int>{800});
        EXPECT_EQ(g.maintenanceStageLocal, (std::map<int, std::int64_t>{{800, 20261227}}));
        EXPECT_EQ(prefs().GetString("maintenancelocal"), R"({"800":20261227})");
    } else {
        EXPECT_TRUE(g.maintenanceStage.empty());
        EXPECT_FALSE(prefs().HasKey("maintenance"));
    }
    if (c.scene == EnumSceneState::Es_Title) {
        EXPECT_EQ(g.commonPopupString, TextModule::KeyString::titlefail);
    }
    // Only the loading scene's handling moves the top bar back and clears the popup flag.
    const bool changedScene = c.scene == EnumSceneState::Es_LoadingScene && c.maintenance;
    EXPECT_EQ(HasFlag(g.topState, EnumTopState::Es_Popup), !changedScene);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, OverrunByScene,
    ::testing::Values(
        SceneCase{"Title",
                  EnumSceneState::Es_Title,
                  EnumSceneState::Es_LoadingScene,
                  false,
                  {},
                  {"EvPop_ErrorQuitMsg"},
                  false},
        SceneCase{"Stage",
                  EnumSceneState::Es_StageScene,
                  EnumSceneState::Es_LoadingScene,
                  false,
                  {"EvPlay_Pause", "EvPlay_PlayOff"},
                  {"EvPop_ErrorLobby"},
                  true},
        SceneCase{"Lobby", EnumSceneState::Es_LobbyScene, EnumSceneState::Es_LoadingScene, false, {}, {}, false},
        SceneCase{"LoadingFromLobby",
                  EnumSceneState::Es_LoadingScene,
                  EnumSceneState::Es_LobbyScene,
                  false,
                  {},
                  {"EvPop_ErrorLobby"},
                  true},
        SceneCase{"LoadingInTutorial",
                  EnumSceneState::Es_LoadingScene,
                  EnumSceneState::Es_LobbyScene,
                  true,
                  {},
                  {},
                  false},
        SceneCase{"LoadingFromStage",
                  EnumSceneState::Es_LoadingScene,
                  EnumSceneState::Es_StageScene,
                  false,
                  {},
                  {},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorChannelTest, ExtensionsOwedDuringAWaitAreServedAfterIt) {
    GlobalData& g = gd();
    g.enumSceneState = EnumSceneState::Es_LobbyScene;
    g.ActionStart(EnumActionState::Engine_CoinAni, 5);
    e.RunFor(1);
    g.ActionExtend(EnumActionState::Engine_CoinAni, 0.5f);
    g.ActionExtendAll(0.5f);
    g.ActionStart(EnumActionState::Engine_CoinAni, 100); // already watched: keeps its deadline
    e.RunFor(4.5);                                       // 5.5 s: serving the owed second
    g.ActionExtend(EnumActionState::Engine_CoinAni, 1);  // owed during that second: one more wait
    e.RunFor(0.6);                                       // 6.1 s
    EXPECT_TRUE(g.GetComponent<ErrorHandlerCor>()->IsWatched(EnumActionState::Engine_CoinAni));
    e.RunFor(0.8); // 6.9 s
    EXPECT_TRUE(NothingArrives());
    e.RunFor(0.2); // 7.1 s
    EXPECT_EQ(Datagram(0)["log"], "action Engine_CoinAni time over!Engine_CoinAni");
}

TEST_F(ErrorChannelTest, FinishedAbortedAndFrozenStepsAreNeverReported) {
    GlobalData& g = gd();
    g.UdpCheckStart(EnumActionState::Title_init, 2);
    g.UdpCheckStart(EnumActionState::StageLoad, 2);
    g.ActionStart(EnumActionState::None, 1); // None is never watched
    g.UdpCheckFinish(EnumActionState::Title_init);
    g.UdpCheckFinish(EnumActionState::Title_web); // never started: nothing
    g.AbortAll();
    g.ActionStart(EnumActionState::SelectClass, 1);
    engine::Time::SetTimeScale(0); // the game clock stands still
    e.RunFor(5);
    engine::Time::SetTimeScale(1);
    g.ActionFinish(EnumActionState::SelectClass);
    e.RunFor(3);
    EXPECT_TRUE(NothingArrives());
    EXPECT_TRUE(heard.empty());
}

TEST_F(ErrorChannelTest, AnEngineErrorLineReachesTheRingTheReportAndTheHandling) {
    GlobalData& g = gd();
    g.enumSceneState = EnumSceneState::Es_Title;
    engine::Log::Write(engine::LogType::Error, "game id 0!!", "at Title.Start\n");
    engine::Log::Write(engine::LogType::Error, "game id 0!!", "at Title.Start\n");
    engine::Log::Warning("only a warning");
    engine::Log::Info("only a line");

    const auto entries = handler().ring().Entries();
    ASSERT_EQ(entries.size(), 2u); // engine lines are kept even when repeated
    EXPECT_EQ(entries[0].errorMsg, "[Error]game id 0!!");
    EXPECT_EQ(entries[0].stackTrace, "at Title.Start\n");
    ASSERT_TRUE(collector.WaitFor(2, 3000ms));
    EXPECT_FALSE(collector.WaitFor(3, 200ms));
    const auto j = Datagram(0);
    EXPECT_EQ(j["log"], "cond game id 0!!, stack at Title.Start\n");
    EXPECT_EQ(j["actionState"], "None");
    e.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"EvPop_ErrorQuitMsg", "EvPop_ErrorQuitMsg"}));

    e.Quit(); // once quitting, errors are ignored
    engine::Log::Error("after quit");
    EXPECT_EQ(handler().ring().Count(), 2u);
    EXPECT_FALSE(collector.WaitFor(3, 200ms));
}

TEST_F(ErrorChannelTest, AnErrorLoggedOnAnotherThreadIsHandledOnTheMainThreadNextFrame) {
    GlobalData& g = gd();
    InStage(1100);
    e.RunFrames(1); // the store takes its snapshot for report threads
    std::thread([] { engine::Log::Error("bundle write failed"); }).join();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Datagram(0)["sNo"], 1100);
    e.RunFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"EvPlay_Pause", "EvPlay_PlayOff"}));
    e.RunFrames(1);
    EXPECT_EQ(heard.back(), "EvPop_ErrorLobby");
    EXPECT_EQ(g.maintenanceStage, std::vector<int>{1100});
    const auto entries = handler().ring().Entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [](const ErrorInfo& en) { return en.errorMsg == "[Error]bundle write failed"; }));
}

TEST_F(ErrorChannelTest, RingWritersOfTheStoreAndTheEventBus) {
    GlobalData& g = gd();
    EventBag::AddListening(EnumEvent::EvNet_Usr, [] {});
    EventBag::Invoke(EnumEvent::EvNet_Usr);
    g.WriteEvent(EnumEvent::EvNet_Usr); // equal to the newest: skipped
    g.WriteButton("spin");
    g.WriteAction(EnumActionState::Engine_SpinStart, true);
    g.WriteAction(EnumActionState::Engine_SpinStart, false);
    std::vector<std::string> texts;
    for (const auto& en : handler().ring().Entries()) texts.push_back(en.errorMsg);
    EXPECT_EQ(texts, (std::vector<std::string>{"event call EvNet_Usr", "button spin", "action start Engine_SpinStart",
                                               "action end Engine_SpinStart"}));
    EXPECT_EQ(g.errorHandlerCor.get(), &handler());
}

TEST_F(ErrorChannelTest, ComingUpAddsTheHandlerBeforeTheStoredStageRecordsAreRead) {
    prefs().SetString("200", "{not json");
    UserStageData::StoreStageList({200}, prefs());
    GlobalData& g = gd();
    EXPECT_TRUE(g.userStageData.empty());
    ASSERT_NE(g.errorHandlerCor.get(), nullptr);
    const auto j = Datagram(0);
    EXPECT_NE(j["log"].get<std::string>().find("200"), std::string::npos);
    EXPECT_EQ(j["actionState"], "None");
}

// Raising an event that has listeners, ring line and all, allocates nothing once the ring is warm.
TEST_F(ErrorChannelTest, RaisingEventsIntoTheRingAllocatesNothing) {
    (void)handler(); // the store comes up with its error handler and ring
    int calls = 0;
    EventBag::AddListening(EnumEvent::EvNgRg_SpinSt, [&calls] { ++calls; });
    EventBag::AddListening(EnumEvent::EvRgNg_SpinEn, [&calls] { ++calls; });
    for (int i = 0; i < 20; ++i) EventBag::Invoke(i % 2 ? EnumEvent::EvNgRg_SpinSt : EnumEvent::EvRgNg_SpinEn);
    tarvo::test::StartCountingAllocations();
    for (int i = 0; i < 1000; ++i) EventBag::Invoke(i % 2 ? EnumEvent::EvNgRg_SpinSt : EnumEvent::EvRgNg_SpinEn);
    EXPECT_EQ(tarvo::test::StopCountingAllocations(), 0);
    EXPECT_EQ(calls, 1020);
    const auto entries = handler().ring().Entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries.back().errorMsg, "event call EvNgRg_SpinSt");
    EXPECT_EQ(entries[3].errorMsg, "event call EvRgNg_SpinEn");
}

// The saved-report file: packets kept one a line, later sent in file order and the file deleted; lines
// of 5 characters or fewer, and lines that are no report, are skipped.
TEST_F(ErrorChannelTest, SavedReportsAreSentOnceAndTheFileDeleted) {
    engine::Application::SetPersistentDataPath(dir_.string());
    ErrorHandlerCor& h = handler();
    const std::string file = (dir_ / "errorLog").string();
    EXPECT_EQ(h.savedReports().FilePath(), file);
    h.SendSavedUdpErrorLog(); // no file: nothing
    EXPECT_TRUE(NothingArrives());

    const UDPPacket first = UDPPacket::Make(EnumActionState::None, gd().MakeReportContext(), "first");
    const UDPPacket second = UDPPacket::Make(EnumActionState::StageLoad, gd().MakeReportContext(), "second");
    h.WriteUDPErrorLog(first);
    std::ofstream(file, std::ios::app) << "{\"a\"}\n"
                                       << "not a report at all\n"
                                       << "[1, 2, 3]\n";
    h.WriteUDPErrorLog(second);
    h.SendSavedUdpErrorLog();
    EXPECT_TRUE(collector.WaitFor(2, 3000ms));
    EXPECT_FALSE(collector.WaitFor(3, 200ms));
    auto texts = collector.Texts();
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> expected = {first.ToJsonText(), second.ToJsonText()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    EXPECT_FALSE(std::filesystem::exists(file));
    engine::Application::SetPersistentDataPath("");
}

// The batch sender: its queue goes one datagram an entry, to the plain host and the error port; saved,
// the entries wait in the same file, and CheckLastError sends them and any saved report.
TEST_F(ErrorChannelTest, BatchSenderSendsItsQueueAndSavesItInTheSameFile) {
    engine::Application::SetPersistentDataPath(dir_.string());
    ErrorHandlerCor& h = handler();
    const ErrorInfo a{1798367400, "event call Ev_Spin", ""};
    const ErrorInfo b{1798367401, "[Error]bad", "at Gen\n"};
    h.AddTCPError(a);
    h.AddTCPError(b);
    h.SendTCPData();
    EXPECT_EQ(h.savedReports().QueuedCount(), 0u);
    ASSERT_TRUE(collector.WaitFor(2, 3000ms));
    auto texts = collector.Texts();
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{a.ToJsonText(), b.ToJsonText()}));

    testsupport::UdpCollector later;
    GlobalData::SetErrorPort(later.Port());
    h.AddTCPError(a);
    EXPECT_TRUE(h.SaveErrorFile());
    EXPECT_EQ(h.savedReports().QueuedCount(), 0u);
    const UDPPacket report = UDPPacket::Make(EnumActionState::None, gd().MakeReportContext(), "kept");
    h.WriteUDPErrorLog(report);
    h.CheckLastError();
    ASSERT_TRUE(later.WaitFor(2, 3000ms));
    texts = later.Texts();
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> expected = {a.ToJsonText(), report.ToJsonText()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    for (int i = 0; i < 100 && std::filesystem::exists(dir_ / "errorLog"); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "errorLog"));
    engine::Application::SetPersistentDataPath("");
}

TEST_F(ErrorChannelTest, LoadingSceneErrorPutsTheTopBarBackUnderItsCanvas) {
    GlobalData& g = gd();
    auto* canvas = engine::GameObject::Create("TopCanvas");
    auto* other = engine::GameObject::Create("StageTop");
    engine::GameObject::Create("first", canvas);
    auto* top = engine::GameObject::Create("Top", other);
    auto* rect = static_cast<engine::RectTransform*>(top->UseTransform(std::make_unique<engine::RectTransform>()));
    rect->SetAnchoredPosition(engine::Vector2(40, -300));
    g.topCanvas = engine::Ref<engine::GameObject>(canvas);
    g.topObject = engine::Ref<engine::GameObject>(top);
    g.enumSceneState = EnumSceneState::Es_LoadingScene;
    g.preSceneState = EnumSceneState::Es_LobbyScene;
    g.selectSNo = 200;
    g.UDPError(EnumActionState::None); // None: nothing
    EXPECT_EQ(top->parent(), other);
    g.UDPError(EnumActionState::StageLoad);
    EXPECT_EQ(top->parent(), canvas);
    EXPECT_EQ(top->GetSiblingIndex(), 0);
    EXPECT_EQ(top->transform()->localScale().z, 0.0f);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0, 77));
    EXPECT_EQ(g.maintenanceStage, std::vector<int>{200});
}

} // namespace
} // namespace Tarvo::Lib

namespace Tarvo::Lib {
namespace {

TEST_F(ErrorChannelTest, AnErrorInsideTheHandlingIsReportedButNotHandledAgain) {
    GlobalData& g = gd();
    InStage(300);
    int pauses = 0;
    EventBag::AddListening(EnumEvent::EvPlay_Pause, [&pauses] {
        ++pauses;
        engine::Log::Error("pause listener failed");
    });
    engine::Log::Error("first");
    EXPECT_EQ(pauses, 1);
    ASSERT_TRUE(collector.WaitFor(2, 3000ms));
    std::vector<std::string> logs;
    for (const auto& t : collector.Texts()) logs.push_back(JsonText::Parse(t)["log"]);
    std::sort(logs.begin(), logs.end()); // two threads: either may arrive first
    EXPECT_EQ(logs[0].rfind("cond first, stack ", 0), 0u);
    EXPECT_EQ(logs[1].rfind("cond pause listener failed, stack ", 0), 0u);
    EXPECT_EQ(g.maintenanceStage, std::vector<int>{300});
}

} // namespace
} // namespace Tarvo::Lib
