#pragma once
// The stage tuning an engine's stage act handler reads when it attaches: cases over an engine trait, made
// for each engine and each kind of hub where the hub is at hand.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StageActEngines.h"

namespace Tarvo::Lib {
namespace {

using Json = nlohmann::ordered_json;
using testing::OnEngine;

Json Wrap(Json a) {
    Json v = Json::array({static_cast<int>(a.size())});
    return Json{{"a", std::move(a)}, {"v", std::move(v)}};
}

template <class E>
class StageTuning : public OnEngine<E> {
protected:
    // Attaches a handler to the stage with `doc` as its stage info.
    void EnterWith(const Json& doc) {
        this->gd().stageStateString = doc.dump();
        this->Enter();
    }
    static Json Bonus(Json extra = Json::object()) {
        Json bonus = {{"stackRate", 0.02}};
        for (auto it = extra.begin(); it != extra.end(); ++it) bonus[it.key()] = it.value();
        return Json{{"sData", {{"bonus", bonus}}}};
    }
    [[nodiscard]] StageInfo& copyPool(int rc = 1) {
        return this->stageCopy().rClass[static_cast<std::size_t>(rc)]->sInfo;
    }
    [[nodiscard]] StageInfo& livePool(int rc = 1) {
        return this->liveStage().rClass[static_cast<std::size_t>(rc)]->sInfo;
    }
};
TYPED_TEST_SUITE_P(StageTuning);

TYPED_TEST_P(StageTuning, PlotAndItsFervoTuning) {
    Json doc = {{"sData",
                 {{"plot",
                   {{"maxDiaCoin", 7},
                    {"guestReward", Wrap({1, 2})},
                    {"lineExpReward", Wrap({3, 4})},
                    {"lineCoinReward", Wrap({0.5, 1.5})},
                    {"drawRate", 0.25},
                    {"loseRate", 0.75}}},
                  {"plotFervo", {{"nTbm", Wrap({10, 20})}, {"nBonus", Json::object()}}}}}};
    this->EnterWith(doc);
    const StageRef& t = this->handler->sRef;
    if (TypeParam::kReadsPlotKeys) {
        EXPECT_EQ(t.plot.maxDiaCoin, 7);
        EXPECT_EQ(t.plot.guestReward, (std::vector<int>{1, 2}));
        EXPECT_EQ(t.plot.lineExpReward, (std::vector<int>{3, 4}));
        EXPECT_EQ(t.plot.lineCoinReward, (std::vector<float>{0.5f, 1.5f}));
        EXPECT_FLOAT_EQ(t.plot.drawRate, 0.25f);
        EXPECT_FLOAT_EQ(t.plot.loseRate, 0.75f);
    } else {
        EXPECT_EQ(t.plot.maxDiaCoin, 0) << "this engine reads none of the plot's own keys";
        EXPECT_TRUE(t.plot.guestReward.empty());
        EXPECT_TRUE(t.plot.lineExpReward.empty());
        EXPECT_TRUE(t.plot.lineCoinReward.empty());
        EXPECT_EQ(t.plot.drawRate, 0.0f);
        EXPECT_EQ(t.plot.loseRate, 0.0f);
    }
    EXPECT_EQ(t.plotFervo.nTbm, (std::vector<int>{10, 20}));
    ASSERT_TRUE(t.plotFervo.nBonus.has_value()) << "made even without its picks";
    EXPECT_TRUE(t.plotFervo.nBonus->aSelCnt.empty());
}

TYPED_TEST_P(StageTuning, FervoTuningInFull) {
    Json doc = {{"sData",
                 {{"plot", {{"maxDiaCoin", 7}}},
                  {"plotFervo",
                   {{"nTbm", Wrap({10, 20})},
                    {"nWinSelTable", Wrap({Json::array({1, 2}), Json::array({3})})},
                    {"nRtCnt", 4},
                    {"nWSelCnt", Wrap({5, 6})},
                    {"nBonus", {{"aSelCnt", Wrap({8, 9})}}}}}}}};
    this->EnterWith(doc);
    const StageRef& t = this->handler->sRef;
    EXPECT_EQ(t.plot.maxDiaCoin, TypeParam::kReadsPlotKeys ? 7 : 0);
    EXPECT_EQ(t.plotFervo.nTbm, (std::vector<int>{10, 20}));
    EXPECT_EQ(t.plotFervo.nWinSelTable, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(t.plotFervo.nRtCnt, 4);
    EXPECT_EQ(t.plotFervo.nWSelCnt, (std::vector<int>{5, 6}));
    ASSERT_TRUE(t.plotFervo.nBonus.has_value());
    EXPECT_EQ(t.plotFervo.nBonus->aSelCnt, (std::vector<int>{8, 9}));
}

TYPED_TEST_P(StageTuning, FervoIsReadOnlyBesideAPlot) {
    for (bool nullPlot : {false, true}) {
        Json doc = {{"sData", {{"plotFervo", {{"nTbm", Wrap({10})}}}}}};
        if (nullPlot) doc["sData"]["plot"] = nullptr;
        this->EnterWith(doc);
        EXPECT_TRUE(this->handler->sRef.plotFervo.nTbm.empty()) << (nullPlot ? "plot null" : "no plot");
    }
    this->EnterWith(Json{{"sData", {{"plot", {{"maxDiaCoin", 1}}}, {"plotFervo", Json::object()}}}});
    EXPECT_FALSE(this->handler->sRef.plotFervo.nBonus.has_value()) << "an empty fervo object is ignored";
}

TYPED_TEST_P(StageTuning, BonusArraysAndTheirRules) {
    this->EnterWith(TestFixture::Bonus({{"minReward", Wrap({1, 2})},
                                        {"baseVal", Wrap({5, 6})},
                                        {"payRate", Wrap({0.5, 0.25})},
                                        {"bigSelCnt", Wrap({3, 1})},
                                        {"useBase", Wrap({0, 1})},
                                        {"winSelTable", Wrap(Json::array({Json::array({1, 0, 2})}))},
                                        {"selMultiple", Wrap({2, 3})},
                                        {"bigAppear", 100},
                                        {"appearPer", 0.2},
                                        {"rtSelCnt", Wrap({4, 4})},
                                        {"wSelData", Wrap({7})},
                                        {"wBigSt", Wrap({9, 8})},
                                        {"rtFailCoin", 2.5},
                                        {"aSelCnt", Wrap({6})}}));
    const StageRefBonus& b = this->handler->sRef.bonus;
    EXPECT_EQ(b.stackRate, 0.02f);
    EXPECT_EQ(b.minReward, (std::vector<float>{5, 6})) << "baseVal replaces minReward";
    EXPECT_EQ(b.payRate, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(b.bigSelCnt, (std::vector<int>{3, 1}));
    EXPECT_EQ(b.useBase, (std::vector<int>{0, 1}));
    EXPECT_EQ(this->HubUseBase(), (std::vector<int>{0, 1})) << "the hub gets the same array";
    EXPECT_EQ(b.winSelTable, (std::vector<std::vector<int>>{{1, 0, 2}}));
    if (TypeParam::kReadsSelMultiple) EXPECT_EQ(b.selMultiple, (std::vector<int>{2, 3}));
    else EXPECT_TRUE(b.selMultiple.empty()) << "not read by this engine";
    EXPECT_EQ(b.bigAppear, 100);
    EXPECT_EQ(b.appearPer, 0.2f);
    EXPECT_EQ(b.rtSelCnt, (std::vector<int>{4, 4}));
    EXPECT_EQ(b.wSelData, (std::vector<int>{7}));
    if (TypeParam::kReadsWBigSt) EXPECT_EQ(b.wBigSt, (std::vector<int>{9, 8}));
    else EXPECT_TRUE(b.wBigSt.empty()) << "not read by this engine";
    EXPECT_EQ(b.aSelCnt, (std::vector<int>{6}));
    EXPECT_EQ(b.rtFailCoin, TypeParam::kWholeFailCoin ? 2.0f : 2.5f);
}

TYPED_TEST_P(StageTuning, FailCoinInWholeCoinsOrWithItsFraction) {
    struct Case {
        double given;
        float whole; // halves to the even neighbour
    };
    for (const Case& c : std::vector<Case>{{2.5, 2}, {3.5, 4}, {2.4, 2}, {-1.5, -2}}) {
        this->EnterWith(TestFixture::Bonus({{"rtFailCoin", c.given}}));
        EXPECT_EQ(this->handler->sRef.bonus.rtFailCoin,
                  TypeParam::kWholeFailCoin ? c.whole : static_cast<float>(c.given))
            << c.given;
    }
}

TYPED_TEST_P(StageTuning, PoolSeedsFillOnlyUnsetPools) {
    // Room class 1: tbm is set (50000 from the live record), tbm2 unset.
    this->EnterWith(TestFixture::Bonus({{"tbmFirst", Wrap({100, 200, 300})}, {"tbm2First", Wrap({1, 2, 3})}}));
    EXPECT_EQ(this->copyPool().tbm, 50000);
    EXPECT_EQ(this->copyPool().tbm2, 2);

    this->livePool().tbm = StageInfo::kUnsetPool;
    this->livePool(0).tbm = StageInfo::kUnsetPool;
    this->server().SetNewUStage(TypeParam::kSno);
    this->EnterWith(TestFixture::Bonus({{"tbmFirst", Wrap({100, 200, 300})}}));
    EXPECT_EQ(this->copyPool().tbm, 200);
    EXPECT_EQ(this->copyPool().tbm2, 0) << "no second seed: an unset second pool starts at 0";
    EXPECT_EQ(this->copyPool(0).tbm, StageInfo::kUnsetPool) << "other classes are left";
    EXPECT_EQ(this->livePool().tbm, StageInfo::kUnsetPool) << "the hub seeds the live record itself";
}

TYPED_TEST_P(StageTuning, NoBonusLeavesThePools) {
    this->livePool().tbm = StageInfo::kUnsetPool;
    this->server().SetNewUStage(TypeParam::kSno);
    this->EnterWith(Json{{"sData", {{"bonus", Json::object()}}}});
    EXPECT_EQ(this->copyPool().tbm, StageInfo::kUnsetPool);
    EXPECT_EQ(this->copyPool().tbm2, StageInfo::kUnsetPool);
}

TYPED_TEST_P(StageTuning, CommonInfoStartsBothRecordsFromTheDocument) {
    Json doc = TestFixture::Bonus();
    doc["sInfo"] = {{"lev", 5}, {"exp", 50}, {"nExp", 900}, {"bEarn", 1}, {"wEarn", 2}, {"umb", 1}};
    this->EnterWith(doc);
    EXPECT_EQ(this->stageCopy().comm.sInfo.lev, 5);
    EXPECT_EQ(this->stageCopy().comm.sInfo.nExp, 900);
    EXPECT_EQ(this->liveStage().comm.sInfo.lev, 5);
    EXPECT_EQ(this->liveStage().comm.sInfo.umb, 1);
    for (const auto& [sno, record] : this->gd().userStageData) {
        if (sno != TypeParam::kSno) EXPECT_NE(record.comm.sInfo.lev, 5) << "only the hub's own stage, not " << sno;
    }

    this->liveStage().comm.sInfo.lev = 8;
    this->EnterWith(TestFixture::Bonus());
    EXPECT_EQ(this->liveStage().comm.sInfo.lev, 8) << "without sInfo nothing changes";
}

TYPED_TEST_P(StageTuning, BadTuningFailsTheAttach) {
    using Handler = typename TypeParam::Handler;
    using Seam = typename TypeParam::Seam;
    const std::vector<std::string> docs = {
        "not json",
        R"({"sData": {"bonus": {"minReward": {"a": [1], "v": [1]}}}})",                // no stackRate
        R"({"sData": {"bonus": {"stackRate": 1, "tbmFirst": {"a": [1], "v": [1]}}}})", // no seed for class 1
    };
    // With the stage's hub, and with none (a stage scene already closed).
    for (const bool withHub : {true, false}) {
        for (const std::string& text : docs) {
            this->livePool().tbm = StageInfo::kUnsetPool;
            this->server().SetNewUStage(TypeParam::kSno);
            this->gd().stageStateString = text;
            auto h = std::make_shared<Handler>(withHub ? this->HubSeam() : engine::Ref<Seam>());
            EXPECT_ANY_THROW(this->server().StageIn(h, TypeParam::kSno)) << text << (withHub ? "" : ", no hub");
        }
    }
}

REGISTER_TYPED_TEST_SUITE_P(StageTuning, PlotAndItsFervoTuning, FervoTuningInFull, FervoIsReadOnlyBesideAPlot,
                            BonusArraysAndTheirRules, FailCoinInWholeCoinsOrWithItsFraction,
                            PoolSeedsFillOnlyUnsetPools, NoBonusLeavesThePools,
                            CommonInfoStartsBothRecordsFromTheDocument, BadTuningFailsTheAttach);

} // namespace
} // namespace Tarvo::Lib
