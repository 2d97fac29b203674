#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "core/store/GlobalDataFixture.h"
#include "core/text/TextModule.h"
#include "engine/object/GameObject.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsAuthService.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {
namespace {

// A stage-400 hub in room class 1 with an analytics service and a recorder of its game-log lines.
class Analytics : public Lib::testing::GlobalDataFixture {
protected:
    Analytics() {
        auto svc = std::make_unique<platform::LocalAnalyticsAuthService>(platform::MainThreadQueue::Shared(),
                                                                         (dir_ / "events.jsonl").string());
        service = svc.get();
        platform::AnalyticsAuthService::SetCurrent(std::move(svc));
        platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        gd().dependencyStatus = 0;
        gd().sCnt = 10, gd().nsCnt = 5;
        gd().uuid = "device-analytics-id";
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        go->SetActive(false);
        sd = go->AddComponent<StageSceneData>();
        sd->gameId = 400;
        go->SetActive(true);
        sd->uLocClass = &loc;
        sd->stageClassLevel = 1;
        sd->lookupIdx = 2;
        sd->boostLevGenIdx = 1;
        sd->seams.sendLog = [this](const std::string& text) { lines.push_back(text); };
        sd->udpAnalyticsData = {};
        code = Lib::TextModule::StageCode(400);
    }
    ~Analytics() override {
        if (sd) engine::Engine::Get().DestroyImmediate(sd->gameObject());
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
    [[nodiscard]] std::string Stage(const std::string& tail) const {
        return "stage(boostLevel=2, class=1, stage='" + code + "', " + tail + ")";
    }
    // The keys of a game-log line in their order.
    [[nodiscard]] static std::vector<std::string> Keys(const std::string& line) {
        std::vector<std::string> keys;
        const auto j = Lib::JsonText::Parse(line);
        for (const auto& [k, v] : j.items()) keys.push_back(k);
        return keys;
    }

    platform::LocalAnalyticsAuthService* service = nullptr;
    Lib::StageLocClass loc;
    StageSceneData* sd = nullptr;
    std::vector<std::string> lines;
    std::string code;
};

TEST_F(Analytics, TheTenthNormalSpinSendsTheSpinReport) {
    Lib::AnalyticsData& r = loc.analyticsData;
    r.nsSpinCount = 10, r.nsPayAmount = 50, r.nsUsedCoin = 200, r.scHitCnt = 1;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{Stage("cNs=0.25"), Stage("fsHit=0.1")}));
    EXPECT_EQ(r.nsSpinCount + r.nsPayAmount + r.nsUsedCoin + r.scHitCnt, 0);
}

TEST_F(Analytics, WithBoostSpinsOnlyTheBoostRateGoesOut) {
    gd().usr.uExt.boCnt = 3;
    Lib::AnalyticsData& r = loc.analyticsData;
    r.nsSpinCount = 10, r.nsPayAmount = 50, r.nsUsedCoin = 200, r.scHitCnt = 1;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{Stage("cBoost=0.25")}));
}

TEST_F(Analytics, TheLevelReportNeedsMoreSpinsThanTheCount) {
    Lib::AnalyticsData& r = loc.analyticsData;
    r.gCnt = std::vector<int>{0, 10}, r.gPay = std::vector<int>{0, 30}, r.gOut = std::vector<int>{0, 40};
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_TRUE(Events().empty());
    (*r.gCnt)[1] = 11;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{"stage(boostLevel=2, class=1, stage='" + code +
                                                  "', genTable=1, gentable=0.75)"}));
    EXPECT_EQ(*r.gCnt, (std::vector<int>{0, 0}));
}

// No coin counted into the free spins: no rate and no division to fail, but the counters start again.
TEST_F(Analytics, AFreeSpinReportWithoutCoinsIsSkipped) {
    Lib::AnalyticsData& r = loc.analyticsData;
    r.fsSpinCount = 10, r.fsPayAmount = 0, r.fsUsedCoin = 0;
    engine::LogCapture log;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(r.fsSpinCount, 0);
    EXPECT_FALSE(log.Contains("divide by zero"));
    r.fsSpinCount = 10, r.fsPayAmount = 90, r.fsUsedCoin = 60;
    StageAnalytics(*sd).CheckAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{Stage("cFs=1.5")}));
}

TEST_F(Analytics, ABonusCloseInAnNStepRunSendsNothingButClears) {
    Lib::AnalyticsData& r = loc.analyticsData;
    r.bonusWinCoin = 500;
    sd->betMoney = 100;
    sd->nStep = 0;
    StageAnalytics(*sd).SendBonusAnalytics();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(r.bonusWinCoin, 0);
    r.bonusWinCoin = 550;
    sd->nStep = -1;
    sd->bonusGameLevel = 2;
    sd->payRate = {1, 2, 3}; // the last level: this engine reports no spin count
    StageAnalytics(*sd).SendBonusAnalytics();
    EXPECT_EQ(Events(), (std::vector<std::string>{"stage(bonusLevel=2, class=1, stage='" + code + "', bonus=5)"}));
}

TEST_F(Analytics, TheFreeSpinLineInItsKeyOrder) {
    sd->genLookUp = {0, 0, 3};
    auto& u = sd->udpAnalyticsData;
    u.fsSpin = 12, u.fsTbm = 340, u.scatterSpin = 77;
    StageAnalytics(*sd).SendFSUdpAnalytics();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Keys(lines[0]),
              (std::vector<std::string>{"type", "build", "aid", "sno", "rc", "glev", "gospin", "spin", "tco"}));
    const auto j = Lib::JsonText::Parse(lines[0]);
    EXPECT_EQ(j["type"], "fs2");
    EXPECT_EQ(j["build"], "lr");
    EXPECT_EQ(j["sno"], 400);
    EXPECT_EQ(j["glev"], 3);
    EXPECT_EQ(j["spin"], 12);
    // The install's own id, never the device's.
    EXPECT_NE(j["aid"], "device-analytics-id");
    EXPECT_EQ(u.fsSpin + u.fsTbm + u.scatterSpin, 0);
    // Nothing without a free spin.
    StageAnalytics(*sd).SendFSUdpAnalytics();
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(Analytics, TheStageLineInItsKeyOrderAndItsUseBase) {
    auto& u = sd->udpAnalyticsData;
    u.stageSpin = 30, u.tbm = 125, u.minReward = 4, u.mul = 15;
    StageAnalytics(*sd).SendStageUdpAnalytics(0, 1, false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Keys(lines[0]), (std::vector<std::string>{"type", "build", "aid", "sno", "rc", "bno", "succ", "spin",
                                                        "tbm", "minrw", "mul"}));
    const auto j = Lib::JsonText::Parse(lines[0]);
    EXPECT_EQ(j["tbm"], 0) << "a failed bonus carries no pool";
    EXPECT_DOUBLE_EQ(j["mul"].get<double>(), 1.5);
    EXPECT_EQ(u.stageSpin, 0);

    // The hub's use-base list: 1 suppresses the bonus's line; bonus 9 looks at the last entry; a bonus
    // past the list is not tested (bonus 9 with a last entry of 1: below); a forced line without spins is
    // not sent.
    sd->useBase = {0, 1, 0};
    struct Case {
        int bno;
        bool sent;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{9, true}, Case{5, true}}) {
        lines.clear();
        u.stageSpin = 1;
        StageAnalytics(*sd).SendStageUdpAnalytics(1, c.bno, false);
        EXPECT_EQ(lines.size(), c.sent ? 1u : 0u) << c.bno;
        EXPECT_EQ(u.stageSpin, 0);
    }
    sd->useBase = {0, 0, 1};
    lines.clear();
    u.stageSpin = 1;
    StageAnalytics(*sd).SendStageUdpAnalytics(1, 9, false);
    EXPECT_TRUE(lines.empty());
    StageAnalytics(*sd).SendStageUdpAnalytics(1, 0, true);
    EXPECT_TRUE(lines.empty());
}

TEST_F(Analytics, TheBigWinAndCoinMapsGoOutAtTheScenesEnd) {
    sd->umbdic = {{"u1", 2}};
    sd->gcoinDic = {{"gl0", 300}};
    engine::Engine::Get().DestroyImmediate(sd->gameObject());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Lib::JsonText::Parse(lines[0])["type"], "umb2");
    EXPECT_EQ(Lib::JsonText::Parse(lines[0])["json"]["u1"], 2);
    EXPECT_EQ(Lib::JsonText::Parse(lines[1])["type"], "gcoin2");
    sd = nullptr;
}

TEST_F(Analytics, LeavingWritesTheClassRecordToPreferences) {
    loc.analyticsData.nsSpinCount = 7;
    sd->stageClassLevel = 1;
    sd->EvSd_SendLast();
    const std::string saved = prefs().GetString("ga_400_1", "");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(Lib::JsonText::Parse(saved)["nsSpinCount"], 7);
}

} // namespace
} // namespace Tarvo::StageScene
