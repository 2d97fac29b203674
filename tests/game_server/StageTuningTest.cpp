#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "StageActFixture.h"

namespace Tarvo::Lib {
namespace {

using Json = nlohmann::ordered_json;
using testing::StageActFixture;

Json Wrap(Json a) {
    Json v = Json::array({static_cast<int>(a.size())});
    return Json{{"a", std::move(a)}, {"v", std::move(v)}};
}

class StageTuning : public StageActFixture {
protected:
    // Attaches a handler to the stage with `doc` as its stage info.
    void EnterWith(const Json& doc) {
        gd().stageStateString = doc.dump();
        Enter();
    }
    static Json Bonus(Json extra = Json::object()) {
        Json bonus = {{"stackRate", 0.02}};
        for (auto it = extra.begin(); it != extra.end(); ++it) bonus[it.key()] = it.value();
        return Json{{"sData", {{"bonus", bonus}}}};
    }
};

TEST_F(StageTuning, PlotAndItsFervoTuning) {
    Json doc = {{"sData",
                 {{"plot",
                   {{"maxDiaCoin", 7},
                    {"guestReward", Wrap({1, 2})},
                    {"lineExpReward", Wrap({3, 4})},
                    {"lineCoinReward", Wrap({0.5, 1.5})},
                    {"drawRate", 0.25},
                    {"loseRate", 0.75}}},
                  {"plotFervo", {{"nTbm", Wrap({10, 20})}, {"nBonus", Json::object()}}}}}};
    EnterWith(doc);
    EXPECT_EQ(handler->sRef.plot.maxDiaCoin, 7);
    EXPECT_EQ(handler->sRef.plot.guestReward, (std::vector<int>{1, 2}));
    EXPECT_EQ(handler->sRef.plot.lineExpReward, (std::vector<int>{3, 4}));
    EXPECT_EQ(handler->sRef.plot.lineCoinReward, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_FLOAT_EQ(handler->sRef.plot.drawRate, 0.25f);
    EXPECT_FLOAT_EQ(handler->sRef.plot.loseRate, 0.75f);
    EXPECT_EQ(handler->sRef.plotFervo.nTbm, (std::vector<int>{10, 20}));
    ASSERT_TRUE(handler->sRef.plotFervo.nBonus.has_value()) << "made even without its picks";
    EXPECT_TRUE(handler->sRef.plotFervo.nBonus->aSelCnt.empty());
}

TEST_F(StageTuning, FervoIsReadOnlyBesideAPlot) {
    for (bool nullPlot : {false, true}) {
        Json doc = {{"sData", {{"plotFervo", {{"nTbm", Wrap({10})}}}}}};
        if (nullPlot) doc["sData"]["plot"] = nullptr;
        EnterWith(doc);
        EXPECT_TRUE(handler->sRef.plotFervo.nTbm.empty()) << (nullPlot ? "plot null" : "no plot");
    }
    EnterWith(Json{{"sData", {{"plot", {{"maxDiaCoin", 1}}}, {"plotFervo", Json::object()}}}});
    EXPECT_FALSE(handler->sRef.plotFervo.nBonus.has_value()) << "an empty fervo object is ignored";
}

TEST_F(StageTuning, BonusArraysAndTheirRules) {
    EnterWith(Bonus({{"minReward", Wrap({1, 2})},
                     {"baseVal", Wrap({5, 6})},
                     {"useBase", Wrap({0, 1})},
                     {"selMultiple", Wrap({2, 3})},
                     {"wBigSt", Wrap({9})},
                     {"rtFailCoin", 2.5}}));
    const StageRefBonus& b = handler->sRef.bonus;
    EXPECT_EQ(b.stackRate, 0.02f);
    EXPECT_EQ(b.minReward, (std::vector<float>{5, 6})) << "baseVal replaces minReward";
    EXPECT_EQ(b.useBase, (std::vector<int>{0, 1}));
    EXPECT_EQ(hub->useBase, (std::vector<int>{0, 1})) << "the hub gets the same array";
    EXPECT_EQ(b.selMultiple, (std::vector<int>{2, 3}));
    EXPECT_TRUE(b.wBigSt.empty()) << "not read by this engine";
    EXPECT_EQ(b.rtFailCoin, 2.0f);
}

TEST_F(StageTuning, FailCoinRoundsHalvesToEven) {
    for (const auto& [given, kept] : std::vector<std::pair<double, float>>{{2.5, 2}, {3.5, 4}, {2.4, 2}, {-1.5, -2}}) {
        EnterWith(Bonus({{"rtFailCoin", given}}));
        EXPECT_EQ(handler->sRef.bonus.rtFailCoin, kept) << given;
    }
}

TEST_F(StageTuning, PoolSeedsFillOnlyUnsetPools) {
    // Room class 1: tbm is set (50000 from the live record), tbm2 unset.
    EnterWith(Bonus({{"tbmFirst", Wrap({100, 200, 300})}, {"tbm2First", Wrap({1, 2, 3})}}));
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, 50000);
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm2, 2);

    gd().userStageData[100].rClass[1]->sInfo.tbm = StageInfo::kUnsetPool;
    server().SetNewUStage(100);
    EnterWith(Bonus({{"tbmFirst", Wrap({100, 200, 300})}}));
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, 200);
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm2, 0) << "no second seed: an unset second pool starts at 0";
    EXPECT_EQ(stageCopy().rClass[0]->sInfo.tbm, StageInfo::kUnsetPool) << "other classes are left";
}

TEST_F(StageTuning, NoBonusLeavesThePools) {
    gd().userStageData[100].rClass[1]->sInfo.tbm = StageInfo::kUnsetPool;
    server().SetNewUStage(100);
    EnterWith(Json{{"sData", {{"bonus", Json::object()}}}});
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, StageInfo::kUnsetPool);
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm2, StageInfo::kUnsetPool);
}

TEST_F(StageTuning, CommonInfoStartsBothRecordsFromTheDocument) {
    Json doc = Bonus();
    doc["sInfo"] = {{"lev", 5}, {"exp", 50}, {"nExp", 900}, {"bEarn", 1}, {"wEarn", 2}, {"umb", 1}};
    EnterWith(doc);
    EXPECT_EQ(stageCopy().comm.sInfo.lev, 5);
    EXPECT_EQ(liveStage().comm.sInfo.lev, 5);
    EXPECT_EQ(liveStage().comm.sInfo.umb, 1);

    liveStage().comm.sInfo.lev = 8;
    EnterWith(Bonus());
    EXPECT_EQ(liveStage().comm.sInfo.lev, 8) << "without sInfo nothing changes";
}

TEST_F(StageTuning, BadTuningFailsTheAttach) {
    const std::vector<std::string> docs = {
        "not json",
        R"({"sData": {"bonus": {"minReward": {"a": [1], "v": [1]}}}})",                // no stackRate
        R"({"sData": {"bonus": {"stackRate": 1, "tbmFirst": {"a": [1], "v": [1]}}}})", // no seed for class 1
    };
    for (const std::string& text : docs) {
        gd().userStageData[100].rClass[1]->sInfo.tbm = StageInfo::kUnsetPool;
        server().SetNewUStage(100);
        gd().stageStateString = text;
        auto h = std::make_shared<LocalHandler10000_v2>(engine::Ref<IStageSceneData_v2>());
        EXPECT_ANY_THROW(server().StageIn(h, 100)) << text;
    }
}

} // namespace
} // namespace Tarvo::Lib

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;

TEST_F(StageActFixture, NormalStepResetsStage500WheelCountsOnly) {
    Enter();
    handler->sRef.bonus.rtSelCnt = {7, 8, 9};
    handler->SetNormalStep(); // stage 100: nothing
    EXPECT_FALSE(stageCopy().rClass[0]->sAdd.has_value());

    gd().selectSNo = 500;
    gd().stageInfo[500] = gd().stageInfo.at(100);
    gd().userStageData[500] = UserStageData::NewRecord(500, 7, 1000, 3, 4);
    std::get<StageAdd500>(*gd().userStageData[500].rClass[0]->sAdd).rtSelCnt = {1, 1};
    server().SetNewUStage(500);
    Enter();
    hub->classLevel = 0;
    handler->sRef.bonus.rtSelCnt = {7, 8, 9};
    handler->SetNormalStep();
    EXPECT_EQ(std::get<StageAdd500>(*stageCopy().rClass[0]->sAdd).rtSelCnt, (std::vector<int>{7, 8}));
}

} // namespace
} // namespace Tarvo::Lib
