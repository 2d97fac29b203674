#include <charconv>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/TextModule.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsAuthService.h"
#include "server_link/errors/ErrorHandlerCor.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageHubFixture.h"
#include "support/UdpCollector.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using namespace std::chrono_literals;

class StageAnalyticsTest : public StageHubFixture {
protected:
    StageAnalyticsTest() {
        auto svc = std::make_unique<platform::LocalAnalyticsAuthService>(platform::MainThreadQueue::Shared(),
                                                                         (dir_ / "events.jsonl").string());
        service = svc.get();
        platform::AnalyticsAuthService::SetCurrent(std::move(svc));
        platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        gd().dependencyStatus = 0;
        gd().sCnt = 10, gd().nsCnt = 5;
        gd().uuid = "guest-sign-in-credential";
        sd->uLocClass = &loc;
        sd->stageClassLevel = 1;
        sd->lookupIdx = 2;
        sd->genLevIdx = 1;
        sd->reports.sendLog = [this](const std::string& text) { lines.push_back(text); };
        // The hub came up with the player's coins as its start values; the cases start from nothing.
        sd->udpAnalyticsData = {};
        code = Lib::TextModule::StageCode(100);
    }
    ~StageAnalyticsTest() override {
        // The hub sends its closing lines as it goes: while the recorder and the room class still stand.
        engine::Engine::Get().DestroyImmediate(sd->gameObject());
        platform::AnalyticsAuthService::SetCurrent(nullptr);
    }

    // Each event as name(param=value, ...) in the order sent.
    [[nodiscard]] std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& ev : service->Unflushed()) {
            std::string s = ev.name + "(";
            for (std::size_t i = 0; i < ev.parameters.size(); ++i) {
                const auto& p = ev.parameters[i];
                s += (i ? ", " : "") + p.name + "=";
                if (const auto* n = std::get_if<long long>(&p.value)) {
                    s += std::to_string(*n);
                } else if (const auto* d = std::get_if<double>(&p.value)) {
                    char buf[64];
                    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
                    s.append(buf, end);
                } else {
                    s += "'" + std::get<std::string>(p.value) + "'";
                }
            }
            out.push_back(s + ")");
        }
        return out;
    }
    [[nodiscard]] std::string Stage(const std::string& tail, int boostLevel = 2) const {
        return "stage(boostLevel=" + std::to_string(boostLevel) + ", class=1, stage='" + code + "', " + tail + ")";
    }
    [[nodiscard]] std::string Aid() const { return StageAnalytics::AnalyticsId(); }

    platform::LocalAnalyticsAuthService* service = nullptr;
    Lib::StageLocClass loc;
    std::vector<std::string> lines;
    std::string code;
};

TEST_F(StageAnalyticsTest, PerSpinCheckSendsTheDueReportsAndResetsTheirCounters) {
    Lib::AnalyticsData& r = loc.analyticsData;
    r.nsSpinCount = 10, r.nsPayAmount = 50, r.nsUsedCoin = 200, r.scHitCnt = 1;
    r.nsHitSpinCount = 10, r.nsHitCount = 4, r.nsBigwinCount = 1;
    r.gCnt = std::vector<int>{0, 11}, r.gPay = std::vector<int>{0, 30}, r.gOut = std::vector<int>{0, 40};
    r.fsSpinCount = 10, r.fsPayAmount = 90, r.fsUsedCoin = 60;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            Stage("cNs=0.25"),
                            Stage("fsHit=0.1"),
                            Stage("nsHit=0.4"),
                            Stage("nsBigWin=0.1"),
                            "stage(boostLevel=2, class=1, stage='" + code + "', genTable=1, gentable=0.75)",
                            Stage("cFs=1.5"),
                        }));
    EXPECT_EQ(r.nsSpinCount + r.nsPayAmount + r.nsUsedCoin + r.scHitCnt, 0);
    EXPECT_EQ(r.nsHitSpinCount + r.nsHitCount + r.nsBigwinCount, 0);
    EXPECT_EQ(*r.gCnt, (std::vector<int>{0, 0}));
    EXPECT_EQ(*r.gPay, (std::vector<int>{0, 0}));
    EXPECT_EQ(r.fsSpinCount + r.fsPayAmount + r.fsUsedCoin, 0);
}

TEST_F(StageAnalyticsTest, ReportsWaitForTheirThresholds) {
    Lib::AnalyticsData& r = loc.analyticsData;
    r.nsSpinCount = 9, r.nsHitSpinCount = 9, r.fsSpinCount = 9, r.nsPayAmount = 5;
    r.gCnt = std::vector<int>{0, 10}; // the table report needs more than sCnt
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(r.nsPayAmount, 5);
    EXPECT_EQ((*r.gCnt)[1], 10);
}

TEST_F(StageAnalyticsTest, AnUnavailableServiceGetsNothingButTheCountersStillReset) {
    gd().dependencyStatus = 2;
    Lib::AnalyticsData& r = loc.analyticsData;
    r.nsSpinCount = 10, r.nsPayAmount = 50, r.nsUsedCoin = 200, r.fsSpinCount = 12, r.fsPayAmount = 3;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(r.nsSpinCount + r.nsPayAmount + r.nsUsedCoin + r.fsSpinCount + r.fsPayAmount, 0);
}

TEST_F(StageAnalyticsTest, WhileABoostRunsOnlyTheBoostRatioIsSentAndTheHitReportStaysSilent) {
    gd().usr.uExt.boCnt = 3;
    Lib::AnalyticsData& r = loc.analyticsData;
    r.nsSpinCount = 10, r.nsPayAmount = 30, r.nsUsedCoin = 20;
    r.nsHitSpinCount = 10, r.nsHitCount = 4;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{Stage("cBoost=1.5")}));
    EXPECT_EQ(r.nsHitCount, 4) << "the per-spin check leaves the hit report to the boost end";
    StageAnalytics(*sd).CheckBoostAnalytics();
    EXPECT_EQ(Events().size(), 1u) << "a hit report while boosting sends nothing";
    EXPECT_EQ(r.nsHitSpinCount + r.nsHitCount, 0);
}

TEST_F(StageAnalyticsTest, BoostEndSendsWhatIsDueAndStartsTheNormalSpinCountersAgain) {
    Lib::AnalyticsData& r = loc.analyticsData;
    r.nsSpinCount = 5, r.nsPayAmount = 10, r.nsUsedCoin = 40, r.scHitCnt = 0;
    r.nsHitSpinCount = 4, r.nsHitCount = 2, r.nsBigwinCount = 1; // below nsCnt 5: no hit report
    StageAnalytics(*sd).CheckBoostAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{Stage("cNs=0.25"), Stage("fsHit=0")}));
    EXPECT_EQ(r.nsSpinCount + r.nsPayAmount + r.nsUsedCoin + r.scHitCnt + r.nsHitCount + r.nsBigwinCount +
                  r.nsHitSpinCount,
              0);
}

TEST_F(StageAnalyticsTest, ALookupIndexOfMinusOneReportsLevelElevenForTheTableOnly) {
    sd->lookupIdx = -1;
    Lib::AnalyticsData& r = loc.analyticsData;
    r.nsSpinCount = 10, r.nsPayAmount = 1, r.nsUsedCoin = 4;
    r.gCnt = std::vector<int>{0, 11}, r.gPay = std::vector<int>{0, 1}, r.gOut = std::vector<int>{0, 2};
    StageAnalytics(*sd).CheckAnalytics();
    const auto ev = Events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0], Stage("cNs=0.25", -1));
    EXPECT_EQ(ev[2], "stage(boostLevel=11, class=1, stage='" + code + "', genTable=1, gentable=0.5)");
}

TEST_F(StageAnalyticsTest, ARatioOverZeroIsReportedAndSentAsZero) {
    loc.analyticsData.fsSpinCount = 10, loc.analyticsData.fsPayAmount = 7;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{Stage("cFs=0")}));
    EXPECT_TRUE(Reported("divide by zero, "));
}

TEST_F(StageAnalyticsTest, BonusStartAndEnd) {
    Lib::AnalyticsData& r = loc.analyticsData;
    sd->bonusGameLevel = 2;
    sd->payRate = {1, 2, 3}; // level 2 is the last one
    sd->betMoney = 100;
    r.winCoin_bonus = 700, r.bonusWinCoin = 1250, r.bigbonusspin = 44;
    sd->nStep = 0; // the scripted first cycle: neither is sent
    StageAnalytics(*sd).SendBonusStartAnalytics();
    StageAnalytics(*sd).SendBonusAnalytics();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(r.winCoin_bonus, 700);
    EXPECT_EQ(r.bonusWinCoin, 0) << "the bonus end always starts its sum again";

    sd->nStep = -1;
    r.bonusWinCoin = 1250;
    StageAnalytics(*sd).SendBonusStartAnalytics();
    StageAnalytics(*sd).SendBonusAnalytics();
    sd->payRate = {1, 2, 3, 4};
    r.bonusWinCoin = 300;
    StageAnalytics(*sd).SendBonusAnalytics();
    EXPECT_EQ(Events(),
              (std::vector<std::string>{
                  code + "(item_category='stage" + engine::Application::Version() + "', class=1, winCoin_bonus2=700)",
                  "stage(bonusLevel=2, spinCnt=44, class=1, stage='" + code + "', bonus=12)",
                  "stage(bonusLevel=2, class=1, stage='" + code + "', bonus=3)",
              }));
    EXPECT_EQ(r.winCoin_bonus, 0);
}

TEST_F(StageAnalyticsTest, GenericAndPlotSendersNameTheirOwnEvent) {
    StageAnalytics a(*sd);
    a.SendAnalytics("spinbar", "autoSpin", "count", 50);
    a.SendPlotAnalytics("stage300", "plotEnd", "win", 7);
    a.SendPlotAnalytics("stage300", "plotEnd", "rate", 0.5f);
    EXPECT_EQ(Events(), (std::vector<std::string>{"autoSpin(item_category='spinbar', class=1, count=50)",
                                                  "plotEnd(stage='stage300', class=1, win=7)",
                                                  "plotEnd(stage='stage300', class=1, rate=0.5)"}));
}

// The datagrams' keys in their order; "aid" is the install's own random id, never the sign-in identity.
TEST_F(StageAnalyticsTest, DatagramTextsKeepTheirKeyOrder) {
    const std::string head = R"("build":"lr","aid":")" + Aid() + R"(","sno":100,)";
    UdpAnalyticsData& u = sd->udpAnalyticsData;
    StageAnalytics a(*sd);

    sd->genLookUp = {0, 3, 5};
    u.fsSpin = 12, u.fsTbm = 3'000'000'000, u.scatterSpin = 41;
    a.SendFSUdpAnalytics();
    sd->levFirst = std::vector<int>{1};
    sd->boostIdx = 4;
    u.fsSpin = 1;
    a.SendFSUdpAnalytics();
    a.SendFSUdpAnalytics(); // no spins since the last: nothing

    u.stageSpin = 30, u.tbm = 125, u.minReward = 8, u.mul = 15;
    a.SendStageUdpAnalytics(1, 2, false);
    u.stageSpin = 30, u.tbm = 125, u.mul = 20;
    a.SendStageUdpAnalytics(2, 2, false);
    a.SendStageUdpAnalytics(0, 3, false); // no spins and not forced: nothing
    a.SendStageUdpAnalytics(0, 3, true);

    sd->gcoinDic = {{"gl1", 5}, {"gl0", 2}};
    a.SendUmbAnalytics(); // nothing fills it in these stages: nothing sent
    a.SendGcoinAnalytics();
    sd->umbdic = {{"u3", 1}};
    a.SendUmbAnalytics();

    gd().usr.uInfo.coin = 9000;
    sd->firstMoney = 1000;
    sd->lineCount = 20, sd->stageClassLevel = 0, sd->betLevel = 2; // average total bet 80
    a.SendCoinDiff();

    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"type":"fs2",)" + head + R"("rc":1,"glev":5,"gospin":41,"spin":12,"tco":3000000000})",
            R"({"type":"fs2",)" + head + R"("rc":1,"glev":4,"gospin":0,"spin":1,"tco":0})",
            R"({"type":"stage2",)" + head + R"("rc":1,"bno":2,"succ":1,"spin":30,"tbm":12.5,"minrw":8,"mul":1.5})",
            R"({"type":"stage2",)" + head + R"("rc":1,"bno":2,"succ":2,"spin":30,"tbm":0,"minrw":0,"mul":2.0})",
            R"({"type":"stage2",)" + head + R"("rc":1,"bno":3,"succ":0,"spin":0,"tbm":0,"minrw":0,"mul":0.0})",
            R"({"type":"gcoin2",)" + head + R"("json":{"gl0":2,"gl1":5}})",
            R"({"type":"umb2",)" + head + R"("json":{"u3":1}})",
            R"({"type":"diff",)" + head + R"("diff":10.0})",
        }));
    for (const auto& l : lines) EXPECT_EQ(l.find(gd().uuid), std::string::npos) << l;
    EXPECT_EQ(u, UdpAnalyticsData{}) << "every sent counter starts again";
}

TEST_F(StageAnalyticsTest, TheNormalSpinLineGoesOnlyAfterSpinsAndStartsFromTheCoinsNow) {
    const std::string head = R"("build":"lr","aid":")" + Aid() + R"(","sno":100,)";
    UdpAnalyticsData& u = sd->udpAnalyticsData;
    u.nsSpin = 0, u.nsTbm = 1000, u.stbp = 50;
    gd().usr.uInfo.coin = 400;
    gd().usr.uInfo.boPoint = 80;
    StageAnalytics a(*sd);
    a.SendNSUdpAnalytics(2);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(u.nsTbm, 1000) << "no spins: the counters stay";
    u.nsSpin = 12;
    a.SendNSUdpAnalytics(2);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"type":"ns",)" + head +
                         R"("rc":1,"bolev":2,"spin":12,"usebp":30,"stco":1000,"etco":400,"tco":-600})"}));
    EXPECT_EQ(u.nsSpin, 0);
    EXPECT_EQ(u.nsTbm, 400);
    EXPECT_EQ(u.stbp, 80);
}

TEST_F(StageAnalyticsTest, APlotOnTheUseBaseListSendsNothingButStillResets) {
    UdpAnalyticsData& u = sd->udpAnalyticsData;
    u.stageSpin = 3, u.tbm = 10;
    StageAnalytics(*sd).SendStageUdpAnalytics(1, 1, false, {0, 1, 0});
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(u.stageSpin, 0);
    // Plot 9 takes the last entry.
    u.stageSpin = 3;
    StageAnalytics(*sd).SendStageUdpAnalytics(1, 9, false, {0, 0, 1});
    EXPECT_TRUE(lines.empty());
    u.stageSpin = 3;
    StageAnalytics(*sd).SendStageUdpAnalytics(1, 0, false, {0, 0, 1});
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(StageAnalyticsTest, TheAnalyticsIdIsRandomKeptInPreferencesAndNotTheSignInIdentity) {
    const std::string id = StageAnalytics::AnalyticsId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(id, gd().uuid);
    EXPECT_EQ(StageAnalytics::AnalyticsId(), id);
    EXPECT_EQ(prefs().GetString(StageAnalytics::kAnalyticsIdKey, ""), id);
    OpenPrefs(); // read back from the file
    EXPECT_EQ(StageAnalytics::AnalyticsId(), id);
}

TEST_F(StageAnalyticsTest, OfflineTheDatagramIsDropped) {
    platform::Reachability::Force(platform::NetworkReachability::NotReachable);
    sd->udpAnalyticsData.fsSpin = 2;
    StageAnalytics(*sd).SendFSUdpAnalytics();
    EXPECT_TRUE(lines.empty());
}

TEST_F(StageAnalyticsTest, WithoutARecorderLinesGoToTheGameLogCollector) {
    testsupport::UdpCollector collector;
    gd().gameObject()->AddComponent<Lib::ErrorHandlerCor>();
    Lib::GlobalData::SetGamelogUrl("127.0.0.1");
    Lib::GlobalData::SetGamelogPort(collector.Port());
    sd->reports.sendLog = nullptr;
    sd->udpAnalyticsData.fsSpin = 2;
    StageAnalytics(*sd).SendFSUdpAnalytics();
    ASSERT_TRUE(collector.WaitFor(1, 3000ms));
    EXPECT_EQ(collector.Texts()[0].rfind(R"({"type":"fs2","build":"lr","aid":")" + Aid(), 0), 0u);
    Lib::GlobalData::ResetCollectors();
}

TEST_F(StageAnalyticsTest, WithoutACollectorLinesAreDroppedQuietly) {
    gd().gameObject()->AddComponent<Lib::ErrorHandlerCor>();
    sd->reports.sendLog = nullptr;
    const struct {
        const char* url;
        int port;
    } collectors[] = {{"", 0}, {"127.0.0.1", 0}, {"", 12345}, {"127.0.0.1", -1}, {"127.0.0.1", 65536}};
    for (const auto& c : collectors) {
        Lib::GlobalData::SetGamelogUrl(c.url);
        Lib::GlobalData::SetGamelogPort(c.port);
        engine::LogCapture log;
        sd->udpAnalyticsData.fsSpin = 2;
        StageAnalytics(*sd).SendFSUdpAnalytics();
        EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << "\"" << c.url << "\":" << c.port;
    }
    Lib::GlobalData::ResetCollectors();
}

TEST_F(StageAnalyticsTest, TheRoomClassRecordIsWrittenToItsPreference) {
    loc.analyticsData.nsSpinCount = 7;
    StageAnalytics(*sd).SendBoostStageAnalytics();
    const std::string text = prefs().GetString("ga_100_1", "");
    EXPECT_NE(text.find(R"("nsSpinCount":7)"), std::string::npos) << text;
}

TEST_F(StageAnalyticsTest, ResetAnalyticsStartsTheStatisticsAfterThirtySpins) {
    sd->totalSpinCount = 29, sd->hitCount = 5;
    StageAnalytics(*sd).ResetAnalytics();
    EXPECT_EQ(sd->hitCount, 5u);
    sd->totalSpinCount = 30;
    gd().usr.uInfo.coin = 4242;
    StageAnalytics(*sd).ResetAnalytics();
    EXPECT_EQ(sd->hitCount, 0u);
    EXPECT_EQ(sd->totalSpinCount, 0u);
    EXPECT_EQ(sd->startMoney, 4242);
    EXPECT_EQ(sd->startTime, engine::Clock::UtcNowMs());
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
