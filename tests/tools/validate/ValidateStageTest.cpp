#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/events/EventBag.h"
#include "core/settings/BetSetting.h"
#include "core/settings/StageSetting.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "tools/validate/ValidateStage.h"

namespace {

using Json = nlohmann::ordered_json;
using Tarvo::Tool::CheckStageInfo;
using Tarvo::Tool::CheckStageInfo_v1;
using Tarvo::Tool::StageFacts;

Json W(Json a) { return Json{{"a", std::move(a)}, {"v", {-1}}}; }

Json Reels(int reels, int symbols) {
    Json t = Json::array();
    for (int r = 0; r < reels; ++r) t.push_back(Json(std::vector<int>(static_cast<std::size_t>(symbols), 1)));
    return t;
}

Json Rows(int rows, int cols, int value = 1) {
    Json t = Json::array();
    for (int r = 0; r < rows; ++r) t.push_back(Json(std::vector<int>(static_cast<std::size_t>(cols), value)));
    return t;
}

// Five reels, three room classes of four bet classes, two booster products; a scatter (6) that starts
// free spins, a bonus symbol (7), a wild (8) and a three-spin respin.
StageFacts Facts() {
    StageFacts f;
    f.reelCount = 5;
    f.roomClassCount = 3;
    f.betRate = {{1, 2, 4, 8}, {10, 20, 40, 80}, {100, 200, 400, 800}};
    f.boosterProducts = 2;
    f.hasScatter = true;
    f.scatterPayType = 0;
    f.respinType = 1;
    f.scatterId = 6;
    f.bonusId = 7;
    f.wildId = {8};
    return f;
}

// Every rule met: four generation tables (two level tables), 8 symbols per reel, lookups of two levels.
Json Passing() {
    Json gen = Json::array();
    for (int t = 0; t < 4; ++t) gen.push_back(Reels(5, 8));
    Json pay = Rows(9, 3);
    pay[6] = Json::array({1});
    pay[7] = Json::array();
    pay[8] = Json::array({1, 2, 3, 4, 5, 6});
    Json s = {
        {"base", {{"fsCount", W({8, 10, 12, 15})}, {"reel", {{"slotCnt", W({0, 3, 6, 9, 12})}}}, {"lineExp", 1}}},
        {"gen_all", W(gen)},
        {"bo",
         {{"boMaxCoin", W(Rows(2, 2))},
          {"boMulti", W(Rows(3, 4))},
          {"boSpPoint", W(Rows(3, 4))},
          {"boWildMax", W(std::vector<int>(5, 1))},
          {"gen_boBase", W(Rows(3, 4))},
          {"gen_boLow", W(Rows(3, 4))},
          {"gen_boWild", W(Rows(3, 5))},
          {"gen_boWildDiv", W(Rows(3, 5))},
          {"hitPer", W(Rows(3, 1))},
          {"maxRegenCnt", W(Rows(3, 1))},
          {"minBoCnt", W(Rows(3, 4))},
          {"minBoPer", W(Rows(3, 4))}}},
        {"payTable", W(pay)},
        {"ns",
         {{"forceHit", W({5, 6})},
          {"forceHitRange", W({1, 2})},
          {"gen_baseLookup", W(Rows(3, 2, 1))},
          {"gen_base", W(Rows(2, 2))},
          {"gen_levLookup", W({{0, 2}, {1, 0}, {2, 2}})},
          {"gen_lev", W(Rows(3, 2))},
          {"hitPer", W(Rows(3, 1))},
          {"maxRegenCnt", W(Rows(3, 1))},
          {"tbmLookup", W(Rows(3, 2))}}},
        {"fs",
         {{"forceFsRange", W({1, 1})},
          {"forceFs2HitPer", W({4, 9})},
          {"forceFs2HitPerRange", 3},
          {"gen_fs", W(Json::array({Reels(5, 6), Reels(5, 6)}))},
          {"gen_fsLev", W({0, 1})},
          {"hitPer", W(Rows(3, 1))},
          {"maxFsPer", W({0.1, 0.2})},
          {"maxRegenCnt", W(Rows(3, 1))}}},
        {"bonus", {{"tbmFirst", W({100, 1000, 10000})}, {"htbm", W({1, 2, 3})}}},
    };
    return Json{{"sData", s}};
}

std::vector<std::string> Warnings(const engine::LogCapture& c) {
    std::vector<std::string> out;
    for (const auto& l : c.Lines())
        if (l.type == engine::LogType::Warning) out.push_back(l.text);
    return out;
}

struct Case {
    const char* name;
    std::function<void(Json& s, StageFacts& f)> change;
    std::vector<std::string> warnings;
    bool result = false;
};

TEST(StageInfoValidator, PassingDocumentGivesNoWarning) {
    engine::LogCapture capture;
    EXPECT_TRUE(CheckStageInfo(Passing(), Facts()));
    EXPECT_TRUE(Warnings(capture).empty()) << Warnings(capture).front();
}

TEST(StageInfoValidator, EachBrokenRuleGivesItsWarning) {
    const std::vector<Case> cases = {
        {"fsCount three values with a three-spin respin",
         [](Json& s, StageFacts&) {
             s["base"]["fsCount"] = W({1, 2, 3});
         },
         {"small fscount 3 < 4"}},
        {"fsCount four values with a lock respin",
         [](Json& s, StageFacts& f) {
             s["base"]["fsCount"] = W({1, 2, 3});
             f.respinType = 0;
         },
         {},
         true},
        {"fsCount empty with a free-spin scatter",
         [](Json& s, StageFacts&) { s["base"]["fsCount"] = W(Json::array()); },
         {"small fscount 0 < 4", "fscount 0"}},
        {"fsCount empty with a multiplier scatter",
         [](Json& s, StageFacts& f) {
             s["base"]["fsCount"] = W(Json::array());
             f.scatterPayType = 1;
             f.respinType.reset();
         },
         {},
         true},
        {"fsCount empty with a select scatter",
         [](Json& s, StageFacts& f) {
             s["base"]["fsCount"] = W(Json::array());
             f.scatterPayType = 3;
             f.respinType.reset();
         },
         {"fscount 0"}},
        {"slotCnt one short",
         [](Json& s, StageFacts&) {
             s["base"]["reel"]["slotCnt"] = W({0, 3, 6, 9});
         },
         {"slotcnt not match 4 != 5"}},
        {"slotCnt not rising",
         [](Json& s, StageFacts&) {
             s["base"]["reel"]["slotCnt"] = W({3, 3, 3, 3, 3});
         },
         {"illegal slotcnt at 1th : 3 >= 3", "illegal slotcnt at 2th : 3 >= 3", "illegal slotcnt at 3th : 3 >= 3",
          "illegal slotcnt at 4th : 3 >= 3"}},
        {"lineExp 0", [](Json& s, StageFacts&) { s["base"]["lineExp"] = 0; }, {"line exp fail 0"}},
        {"lineExp 2", [](Json& s, StageFacts&) { s["base"]["lineExp"] = 2; }, {}, true},
        {"gen_all table of four reels",
         [](Json& s, StageFacts&) { s["gen_all"]["a"][1] = Reels(4, 8); },
         {"table 1 reel count not match. 4:5"}},
        {"gen_all reel of seven symbols",
         [](Json& s, StageFacts&) { s["gen_all"]["a"][2][3] = Json(std::vector<int>(7, 1)); },
         {"table [2][3] symbol count not match. 7:8"}},
        {"boMaxCoin three rows, one short",
         [](Json& s, StageFacts&) {
             s["bo"]["boMaxCoin"] = W({{1, 1}, {1, 1}, {1}});
         },
         {"bo max coin count not match 3:2", "bo max coin 2 item count not match 1:2"}},
        {"boMulti two rows, one short",
         [](Json& s, StageFacts&) {
             s["bo"]["boMulti"] = W({{1, 1, 1, 1}, {1, 1, 1}});
         },
         {"bo multi rclass count not match 2:3", "bo multi rclass 1 bclass count not match 3:4"}},
        {"boSpPoint row past the bet table",
         [](Json& s, StageFacts&) {
             s["bo"]["boSpPoint"] = W(Json::array({Json(std::vector<int>(4, 1)), Json(std::vector<int>(4, 1)),
                                                   Json(std::vector<int>(4, 1)), Json::array({1})}));
         },
         {"bo sp point rclass count not match 4:3"}},
        {"boWildMax four",
         [](Json& s, StageFacts&) {
             s["bo"]["boWildMax"] = W({1, 1, 1, 1});
         },
         {"bo wild max count not match 4:5"}},
        {"gen_boBase row of the level count",
         [](Json& s, StageFacts&) {
             s["bo"]["gen_boBase"]["a"][0] = Json::array({1, 1});
         },
         {"gen_boBase rclass 0 not match to gen table count 2:4"}},
        {"gen_boLow two rows",
         [](Json& s, StageFacts&) { s["bo"]["gen_boLow"] = W(Rows(2, 4)); },
         {"gen_boLow count not match 2:3"}},
        {"gen_boWild row short",
         [](Json& s, StageFacts&) { s["bo"]["gen_boWild"]["a"][2] = Json::array({1}); },
         {"gen_boWild rclass 2 not match to reel count 1:5"}},
        {"gen_boWildDiv zero",
         [](Json& s, StageFacts&) { s["bo"]["gen_boWildDiv"]["a"][1][2] = 0; },
         {"gen_boWildDiv [1][2] value error 0"}},
        {"bo hitPer and maxRegenCnt rows",
         [](Json& s, StageFacts&) {
             s["bo"]["hitPer"] = W(Rows(4, 1));
             s["bo"]["maxRegenCnt"] = W(Rows(2, 1));
         },
         {"hitPer count not match 4:3", "maxRegenCnt count not match 2:3"}},
        {"minBoCnt and minBoPer rows",
         [](Json& s, StageFacts&) {
             s["bo"]["minBoCnt"]["a"][0] = Json::array({1, 1, 1, 1, 1});
             s["bo"]["minBoPer"] = W(Rows(1, 4));
         },
         {"minBoCnt rclass 0 bclass count not match 5:4", "minBoPer rclass count not match 1:3"}},
        {"pay table row short",
         [](Json& s, StageFacts&) {
             s["payTable"]["a"][0] = Json::array({1, 2});
         },
         {"paytable symbol 0 count not match 4:5"}},
        {"pay table rows of scatter, bonus and wild free",
         [](Json& s, StageFacts&) {
             s["payTable"]["a"][6] = Json::array({1, 2, 3, 4, 5, 6, 7});
             s["payTable"]["a"][7] = Json::array({1});
             s["payTable"]["a"][8] = Json::array();
         },
         {},
         true},
        {"forceHit and its range of the table count",
         [](Json& s, StageFacts&) {
             s["ns"]["forceHit"] = W({1, 1, 1, 1});
             s["ns"]["forceHitRange"] = W({1});
         },
         {"force hit count not match 4:2", "force hit range count not match 1:2"}},
        {"gen_baseLookup largest value 3",
         [](Json& s, StageFacts&) { s["ns"]["gen_baseLookup"]["a"][2][1] = 3; },
         {"gen_base count not match 2:4"}},
        {"gen_baseLookup rows and lengths",
         [](Json& s, StageFacts&) {
             s["ns"]["gen_baseLookup"] = W({{1, 1}, {1, 1, 1}});
         },
         {"gen_baseLookup rclass count not match 2:3", "gen_baseLookup lookup count not match 3:2"}},
        {"gen_base row of the table count",
         [](Json& s, StageFacts&) {
             s["ns"]["gen_base"]["a"][1] = Json::array({1, 1, 1, 1});
         },
         {"gen_base count not match 4:2"}},
        {"gen_lev rows below the largest level",
         [](Json& s, StageFacts&) { s["ns"]["gen_lev"] = W(Rows(2, 2)); },
         {"gen_lev count not match 2:3"}},
        {"gen_levLookup row long",
         [](Json& s, StageFacts&) {
             s["ns"]["gen_levLookup"]["a"][0] = Json::array({0, 1, 1});
         },
         {"gen_levLookup lookup count not match 3:2"}},
        {"tbmLookup row",
         [](Json& s, StageFacts&) { s["ns"]["tbmLookup"]["a"][1] = Json::array({0.5}); },
         {"tbmLookup[1] count not match 1:2"}},
        {"ns maxRegenCnt absent still passes",
         [](Json& s, StageFacts&) { s["ns"].erase("maxRegenCnt"); },
         {"array token ns.maxRegenCnt is empty"},
         true},
        {"forceFs2HitPer equal to its range",
         [](Json& s, StageFacts&) {
             s["fs"]["forceFs2HitPer"] = W({4, 3});
         },
         {"force fs 2hit per 3 too small, > 3"}},
        {"forceFs2HitPer without a range",
         [](Json& s, StageFacts&) {
             s["fs"].erase("forceFs2HitPerRange");
             s["fs"]["forceFs2HitPer"] = W({0, 1});
         },
         {"force fs 2hit per 0 too small, > 0"}},
        {"gen_fs reels and symbols",
         [](Json& s, StageFacts&) {
             s["fs"]["gen_fs"]["a"][1] = Reels(4, 6);
             s["fs"]["gen_fs"]["a"][0][2] = Json::array({1, 1, 1, 1, 1});
         },
         {"gen_fs[0][2] symbol count not match 5:6", "gen_fs[1] count not match to reel size 4:5"}},
        {"gen_fsLev of the free-spin table count",
         [](Json& s, StageFacts&) {
             s["fs"]["gen_fsLev"] = W({0, 1, 2});
         },
         {"gen_fsLev count not match 3:2"}},
        {"fs level tables",
         [](Json& s, StageFacts&) {
             s["fs"]["forceFsRange"] = W({1, 1, 1});
             s["fs"]["maxFsPer"] = W({0.5});
             s["fs"]["hitPer"] = W(Rows(1, 1));
         },
         {"forceFsRange size not match 3:2", "hitPer count not match 1:3", "maxFsPer count not match 1:2"}},
        {"bonus tables per room class",
         [](Json& s, StageFacts&) {
             s["bonus"]["tbmFirst"] = W({100, 1000});
             s["bonus"]["htbm"] = W({1, 2, 3, 4});
         },
         {"tbmFirst count not match 2:3", "htbm count not match 4:3"}},
        {"no bonus", [](Json& s, StageFacts&) { s.erase("bonus"); }, {}, true},
        {"a malformed table is skipped with its own warning",
         [](Json& s, StageFacts&) {
             s["bo"]["boWildMax"] = Json{{"a", {1, 1}}, {"v", {5}}};
         },
         {"array token bo.boWildMax is not valid"},
         true},
        {"no gen_all: every rule on the level tables fails",
         [](Json& s, StageFacts&) {
             s.erase("gen_all");
             s.erase("bo");
             s.erase("fs");
             s["ns"].erase("gen_base");
             s["ns"].erase("gen_lev");
             s["ns"].erase("tbmLookup");
         },
         {"force hit count not match 2:-2", "force hit range count not match 2:-2"}},
    };
    for (const Case& c : cases) {
        Json doc = Passing();
        StageFacts facts = Facts();
        c.change(doc["sData"], facts);
        engine::LogCapture capture;
        EXPECT_EQ(CheckStageInfo(doc, facts), c.result) << c.name;
        EXPECT_EQ(Warnings(capture), c.warnings) << c.name;
    }
}

TEST(StageInfoValidator, DocumentWithoutSDataFails) {
    engine::LogCapture capture;
    EXPECT_FALSE(CheckStageInfo(Json{{"sInfo", Json::object()}}, Facts()));
    EXPECT_EQ(Warnings(capture), std::vector<std::string>{"stage info has no sData"});
}

TEST(StageInfoValidator, EngineV1KeysOfItsOwnDocument) {
    const Json bonus = {{"bigSelCnt", W({1, 2, 3})}, {"tbmFirst", W({100, 1000, 10000})}};
    const Json good = {
        {"sData", {{"plot", {{"newStep", Json::object()}}}, {"plotFervo", {{"nWinResult", 3}}}, {"bonus", bonus}}}};
    struct V1Case {
        const char* name;
        std::function<void(Json& s)> change;
        std::vector<std::string> warnings;
    };
    const std::vector<V1Case> cases = {
        {"as written", [](Json&) {}, {}},
        {"plot not an object", [](Json& s) { s["plot"] = 3; }, {"plot is not an object"}},
        {"N-step tuning without a plot", [](Json& s) { s["plot"] = nullptr; }, {"plotFervo without plot is not read"}},
        {"empty N-step tuning without a plot",
         [](Json& s) {
             s.erase("plot");
             s["plotFervo"] = Json::object();
         },
         {}},
        {"N-step tuning without its jackpot count",
         [](Json& s) {
             s["plotFervo"] = {{"nFsHit", 2}};
         },
         {"plotFervo has no nWinResult"}},
        {"bonus without select counts", [](Json& s) { s["bonus"].erase("bigSelCnt"); }, {"bonus has no bigSelCnt"}},
        {"bonus base amounts short",
         [](Json& s) { s["bonus"]["tbmFirst"] = W({100}); },
         {"tbmFirst count not match 1:3"}},
    };
    for (const V1Case& c : cases) {
        Json doc = good;
        c.change(doc["sData"]);
        engine::LogCapture capture;
        EXPECT_EQ(CheckStageInfo_v1(doc, Facts()), c.warnings.empty()) << c.name;
        EXPECT_EQ(Warnings(capture), c.warnings) << c.name;
    }
}

// The routine against a live scene: the stage info arrives through the web handler's event.
class ValidateRoutine : public ::testing::Test {
protected:
    engine::Engine engine;
    Tarvo::Lib::GlobalData* gd = nullptr;
    Tarvo::StageScene_v2::StageSceneData* sd = nullptr;
    Tarvo::Tool::ValidateStage* tool = nullptr;

    void SetUp() override {
        gd = Tarvo::Lib::GlobalData::Instance();
        gd->stage.rClassCnt = 3;
        gd->bet.rate = Facts().betRate;
        sd = engine::GameObject::Create("StageSceneData")->AddComponent<Tarvo::StageScene_v2::StageSceneData>();
        sd->reelCount = 5;
        sd->jsonRule_Symbol.scatterId = 6;
        sd->jsonRule_Symbol.bonusId = 7;
        sd->jsonRule_Symbol.wildId = {8};
        tool = engine::GameObject::Create("Validate")->AddComponent<Tarvo::Tool::ValidateStage>();
        tool->stageNo = 1300;
    }
};

TEST_F(ValidateRoutine, FetchedDocumentIsCheckedAgainstTheScene) {
    int asked = 0;
    (void)Tarvo::Lib::EventBag::AddListening(Tarvo::Lib::EnumEvent::EvNet_StageInfo, [&] {
        ++asked;
        EXPECT_EQ(gd->selectSNo, 1300);
        EXPECT_TRUE(gd->stageStateString.empty());
    });
    gd->stageStateString = "left from before";
    engine::LogCapture capture;
    tool->StartCoroutine(tool->ValidateCor());
    engine.RunFrames(3);
    EXPECT_FALSE(tool->finished());
    Json doc = Passing();
    doc["sData"].erase("bo"); // the scene has no booster products
    doc["sData"]["payTable"]["a"][1] = Json::array({1});
    gd->stageStateString = doc.dump();
    EXPECT_TRUE(engine.RunUntil([&] { return tool->finished(); }, 10));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(tool->lastResult());
    EXPECT_EQ(Warnings(capture),
              (std::vector<std::string>{"paytable symbol 1 count not match 3:5", "stage 1300 validation failed."}));
}

TEST_F(ValidateRoutine, NoDocumentEndsWithAWarningInsteadOfWaitingForEver) {
    engine::LogCapture capture;
    tool->fetchTimeoutSeconds = 0.05f;
    tool->StartCoroutine(tool->ValidateCor());
    // The time limit is wall-clock: the fetch is a real request.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!tool->finished() && std::chrono::steady_clock::now() < until) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(tool->finished());
    EXPECT_FALSE(tool->lastResult());
    EXPECT_EQ(Warnings(capture),
              (std::vector<std::string>{"stage 1300 info not fetched in time", "stage 1300 validation failed."}));
}

} // namespace
