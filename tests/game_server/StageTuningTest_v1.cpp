// The stage tuning an engine-v1 stage act handler reads when it attaches, and stage 500's retrigger reset.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture_v1.h"

namespace Tarvo::Lib {
namespace {

using Json = nlohmann::ordered_json;
using testing::StageActFixture_v1;

Json Wrap(Json a) {
    Json v = Json::array({static_cast<int>(a.size())});
    return Json{{"a", std::move(a)}, {"v", std::move(v)}};
}

class StageTuning_v1 : public StageActFixture_v1 {
protected:
    // Attaches a fresh handler to the stage with `doc` as its stage info.
    void AttachWith(const Json& doc) {
        gd().stageStateString = doc.dump();
        Attach();
    }
    static Json Bonus(Json extra = Json::object()) {
        Json bonus = {{"stackRate", 0.02}};
        for (auto it = extra.begin(); it != extra.end(); ++it) bonus[it.key()] = it.value();
        return Json{{"sData", {{"bonus", bonus}}}};
    }
};

TEST_F(StageTuning_v1, PlotKeysAreNotReadButItsFervoTuningIs) {
    Json doc = {{"sData",
                 {{"plot",
                   {{"maxDiaCoin", 7},
                    {"guestReward", Wrap({1, 2})},
                    {"lineExpReward", Wrap({3})},
                    {"lineCoinReward", Wrap({0.5})},
                    {"drawRate", 0.25},
                    {"loseRate", 0.75}}},
                  {"plotFervo",
                   {{"nTbm", Wrap({10, 20})},
                    {"nWinSelTable", Wrap({Json::array({1, 2}), Json::array({3})})},
                    {"nRtCnt", 4},
                    {"nWSelCnt", Wrap({5, 6})},
                    {"nBonus", {{"aSelCnt", Wrap({8, 9})}}}}}}}};
    AttachWith(doc);
    const StageRef& t = handler->sRef;
    EXPECT_EQ(t.plot.maxDiaCoin, 0);
    EXPECT_TRUE(t.plot.guestReward.empty());
    EXPECT_TRUE(t.plot.lineExpReward.empty());
    EXPECT_TRUE(t.plot.lineCoinReward.empty());
    EXPECT_EQ(t.plot.drawRate, 0.0f);
    EXPECT_EQ(t.plot.loseRate, 0.0f);
    EXPECT_EQ(t.plotFervo.nTbm, (std::vector<int>{10, 20}));
    EXPECT_EQ(t.plotFervo.nWinSelTable, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    EXPECT_EQ(t.plotFervo.nRtCnt, 4);
    EXPECT_EQ(t.plotFervo.nWSelCnt, (std::vector<int>{5, 6}));
    ASSERT_TRUE(t.plotFervo.nBonus.has_value());
    EXPECT_EQ(t.plotFervo.nBonus->aSelCnt, (std::vector<int>{8, 9}));
}

TEST_F(StageTuning_v1, FervoIsReadOnlyBesideAPlot) {
    for (bool nullPlot : {false, true}) {
        Json doc = {{"sData", {{"plotFervo", {{"nTbm", Wrap({10})}}}}}};
        if (nullPlot) doc["sData"]["plot"] = nullptr;
        AttachWith(doc);
        EXPECT_TRUE(handler->sRef.plotFervo.nTbm.empty()) << (nullPlot ? "plot null" : "no plot");
    }
}

TEST_F(StageTuning_v1, BonusKeysOfThisEngine) {
    AttachWith(Bonus({{"minReward", Wrap({1, 2})},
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
    const StageRefBonus& b = handler->sRef.bonus;
    EXPECT_EQ(b.stackRate, 0.02f);
    EXPECT_EQ(b.minReward, (std::vector<float>{5, 6})) << "baseVal replaces minReward";
    EXPECT_EQ(b.payRate, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(b.bigSelCnt, (std::vector<int>{3, 1}));
    EXPECT_EQ(b.useBase, (std::vector<int>{0, 1}));
    EXPECT_EQ(hub->useBase, (std::vector<int>{0, 1})) << "the hub gets the same array";
    EXPECT_EQ(b.winSelTable, (std::vector<std::vector<int>>{{1, 0, 2}}));
    EXPECT_TRUE(b.selMultiple.empty()) << "not read by this engine";
    EXPECT_EQ(b.bigAppear, 100);
    EXPECT_EQ(b.appearPer, 0.2f);
    EXPECT_EQ(b.rtSelCnt, (std::vector<int>{4, 4}));
    EXPECT_EQ(b.wSelData, (std::vector<int>{7}));
    EXPECT_EQ(b.wBigSt, (std::vector<int>{9, 8}));
    EXPECT_EQ(b.aSelCnt, (std::vector<int>{6}));
    EXPECT_EQ(b.rtFailCoin, 2.5f);
}

TEST_F(StageTuning_v1, FailCoinKeepsItsFraction) {
    for (double given : {2.5, 3.5, -1.5}) {
        AttachWith(Bonus({{"rtFailCoin", given}}));
        EXPECT_EQ(handler->sRef.bonus.rtFailCoin, static_cast<float>(given)) << given;
    }
}

TEST_F(StageTuning_v1, PoolSeedsFillOnlyUnsetPools) {
    // Room class 1: tbm is set (50000 from the live record), tbm2 unset.
    AttachWith(Bonus({{"tbmFirst", Wrap({100, 200, 300})}, {"tbm2First", Wrap({1, 2, 3})}}));
    EXPECT_EQ(copyPart().sInfo.tbm, 50000);
    EXPECT_EQ(copyPart().sInfo.tbm2, 2);

    livePart().sInfo.tbm = StageInfo::kUnsetPool;
    server().SetNewUStage(500);
    AttachWith(Bonus({{"tbmFirst", Wrap({100, 200, 300})}}));
    EXPECT_EQ(copyPart().sInfo.tbm, 200);
    EXPECT_EQ(copyPart().sInfo.tbm2, 0) << "no second seed: an unset second pool starts at 0";
    EXPECT_EQ(livePart().sInfo.tbm, StageInfo::kUnsetPool) << "the hub seeds the live record itself";
}

TEST_F(StageTuning_v1, NoBonusLeavesThePools) {
    livePart().sInfo.tbm = StageInfo::kUnsetPool;
    server().SetNewUStage(500);
    AttachWith(Json{{"sData", {{"bonus", Json::object()}}}});
    EXPECT_EQ(copyPart().sInfo.tbm, StageInfo::kUnsetPool);
    EXPECT_EQ(copyPart().sInfo.tbm2, StageInfo::kUnsetPool);
}

TEST_F(StageTuning_v1, CommonInfoStartsBothRecordsFromTheDocument) {
    Json doc = Bonus();
    doc["sInfo"] = {{"lev", 5}, {"exp", 50}, {"nExp", 900}, {"bEarn", 1}, {"wEarn", 2}, {"umb", 1}};
    AttachWith(doc);
    EXPECT_EQ(stageCopy().comm.sInfo.lev, 5);
    EXPECT_EQ(stageCopy().comm.sInfo.nExp, 900);
    EXPECT_EQ(liveStage().comm.sInfo.lev, 5);
    EXPECT_EQ(liveStage().comm.sInfo.umb, 1);
    EXPECT_NE(gd().userStageData.at(400).comm.sInfo.lev, 5) << "only the hub's own stage";

    liveStage().comm.sInfo.lev = 8;
    AttachWith(Bonus());
    EXPECT_EQ(liveStage().comm.sInfo.lev, 8) << "without sInfo nothing changes";
}

TEST_F(StageTuning_v1, BadTuningFailsTheAttach) {
    const std::vector<std::string> docs = {
        "not json",
        R"({"sData": {"bonus": {"minReward": {"a": [1], "v": [1]}}}})",                // no stackRate
        R"({"sData": {"bonus": {"stackRate": 1, "tbmFirst": {"a": [1], "v": [1]}}}})", // no seed for class 1
    };
    for (const std::string& text : docs) {
        livePart().sInfo.tbm = StageInfo::kUnsetPool;
        server().SetNewUStage(500);
        gd().stageStateString = text;
        auto h = std::make_shared<LocalHandler10000_v1>(engine::Ref<IStageSceneData_v1>(hub.get()));
        EXPECT_ANY_THROW(server().StageIn(h, 500)) << text;
    }
}

TEST_F(StageTuning_v1, NormalStepResetsStage500WheelCountsOfTheRoomsClass) {
    for (int rc = 0; rc < 3; ++rc) std::get<StageAdd500>(*copyPart(rc).sAdd).rtSelCnt = {1, 1};
    handler->sRef.bonus.rtSelCnt = {7, 8, 9};
    handler->SetNormalStep();
    EXPECT_EQ(std::get<StageAdd500>(*copyPart(1).sAdd).rtSelCnt, (std::vector<int>{7, 8}));
    EXPECT_EQ(std::get<StageAdd500>(*copyPart(0).sAdd).rtSelCnt, (std::vector<int>{1, 1})) << "other classes stay";

    copyPart(1).sAdd.reset();
    EXPECT_ANY_THROW(handler->SetNormalStep()) << "a stage-500 class without its wheel state";

    const CSData before = stageCopy();
    handler->SetNewstep();
    EXPECT_EQ(stageCopy(), before);
}

class StageTuning400_v1 : public StageActFixture_v1 {
protected:
    StageTuning400_v1() : StageActFixture_v1(400) {}
};

TEST_F(StageTuning400_v1, NormalStepLeavesOtherStages) {
    handler->sRef.bonus.rtSelCnt = {7, 8, 9};
    const CSData before = stageCopy();
    handler->SetNormalStep();
    EXPECT_EQ(stageCopy(), before);
}

} // namespace
} // namespace Tarvo::Lib
