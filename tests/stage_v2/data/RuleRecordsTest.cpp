#include <string>

#include <gtest/gtest.h>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "stage_v2/data/BaseHitConf.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/data/JsonRule_Symbol.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Lib::JsonFields;
using Json = nlohmann::ordered_json;

TEST(RuleRecords, DefaultsAreTheDocumentedOnes) {
    const JsonRule_Symbol sym;
    EXPECT_EQ(sym.bonusId, -1);
    EXPECT_EQ(sym.scatterId, -1);
    EXPECT_TRUE(sym.wildId.empty());
    EXPECT_FALSE(sym.changeId.has_value());
    const SymbolRule rule;
    EXPECT_EQ(rule.id, -1);
    EXPECT_EQ(rule.type, EnumSymbolType::Normal);
    EXPECT_EQ(rule.hitType, EnumSymbolHitType::Normal);
    EXPECT_EQ(SymbolDicItem{}.slotCount, 1); // a symbol made without values covers one cell
    EXPECT_EQ(StageUserState{}.spinCnt, std::vector<int>(4, 0));
    EXPECT_EQ(JsonRule_Engine{}.initOption.flagOption, EnumInitFlag::None);
}

TEST(RuleRecords, EngineRuleRoundTripsInDeclarationOrderWithRows) {
    JsonRule_Engine rule;
    rule.title = "five by three";
    rule.initOption.flagOption = EnumInitFlag::NoFS | EnumInitFlag::Plot;
    rule.initOption.jackpotOption.saveMoney = {0.5f, 1.25f};
    rule.rule.ns.reel.top = 1;
    rule.rule.ns.reel.bottom = 1;
    rule.rule.ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
    rule.rule.ns.reel.spinType = {EnumReelSpinType::Normal, EnumReelSpinType::Reverse};
    rule.rule.ns.gen.firstSymbolCnt.resize(2);
    rule.rule.ns.gen.firstSymbolCnt[0].col = std::vector<int>{1, 2, 3};
    rule.rule.ns.jackpotHit = EnumJackpotHitType::Count;
    rule.rule.bonusFS.type = EnumBonusFSType::Lock;
    rule.rule.bonusFS.lockSymbol = {7};

    const Json j = JsonFields::ToJson(rule);
    EXPECT_EQ(j.begin().key(), "title");
    EXPECT_EQ(j["initOption"]["flagOption"], 144);
    EXPECT_EQ(j["rule"]["ns"]["gen"]["firstSymbolCnt"][0]["col"], Lib::JsonText::Parse("[1,2,3]"));
    EXPECT_TRUE(j["rule"]["ns"]["gen"]["firstSymbolCnt"][1]["col"].is_null()); // a row never written
    EXPECT_EQ(j["rule"]["ns"]["jackpotHit"], 4);

    auto back = JsonFields::FromJson<JsonRule_Engine>(j, "rule");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, rule);
}

TEST(RuleRecords, PayRuleWithoutFreeSpinPartPaysByNormalSpins) {
    auto pay = JsonFields::FromJson<JsonRule_Pay>(
        Lib::JsonText::Parse(R"({"payNS": {"scatter": {"type": 3, "pay": [0, 0, 10]},
                        "symbol": [{"col": [0, 0, 0, 5, 10, 20]}], "jackpot": [0, 2, 5]}})"),
        "pay");
    ASSERT_TRUE(pay) << pay.error();
    EXPECT_FALSE(pay->payFS.has_value());
    EXPECT_EQ(&pay->PayFS(), &pay->payNS);
    EXPECT_EQ(pay->payNS.scatter.type, EnumScatterType::Select);
    EXPECT_EQ(pay->payNS.symbol[0].Item(5), 20);
    EXPECT_EQ(pay->payNS.jackpot[2], EnumJackpotGrade::Grand);
}

TEST(RuleRecords, WrongKindInANestedRowFailsWithItsPathAndKeepsNothing) {
    auto rec = JsonFields::FromJson<JsonRule_Line>(
        Lib::JsonText::Parse(R"({"lineNS": [{"col": [1, 1]}, {"col": ["x"]}]})"), Lib::kSettingsJson);
    ASSERT_FALSE(rec);
    EXPECT_NE(rec.error().find("lineNS[1].col[0]"), std::string::npos) << rec.error();
}

TEST(RuleRecords, SymbolRulesAndSteeringRecordsReadFromJson) {
    auto sym = JsonFields::FromJson<JsonRule_Symbol>(
        Lib::JsonText::Parse(
            R"({"scatterId": 9, "wildId": [1], "symbols": [{"id": 0}, {"id": 1, "type": 1, "extraId": [0]},
                        {"id": 9, "type": 2, "hitType": 2}]})"),
        "symbol");
    ASSERT_TRUE(sym) << sym.error();
    EXPECT_EQ(sym->bonusId, -1);
    EXPECT_EQ(sym->scatterId, 9);
    ASSERT_EQ(sym->symbols.size(), 3u);
    EXPECT_EQ(sym->symbols[1].type, EnumSymbolType::Wild);
    EXPECT_EQ(sym->symbols[2].hitType, EnumSymbolHitType::Count);

    auto conf = JsonFields::FromJson<BaseHitConf>(Lib::JsonText::Parse(R"({"cnt": 3, "op": 2, "tbmFill": 0.5})"),
                                                  "conf");
    ASSERT_TRUE(conf) << conf.error();
    EXPECT_EQ(*conf, (BaseHitConf{3, 2, 0.5f}));
}

} // namespace
} // namespace Tarvo::StageScene_v2

#include "stage_v2/data/StageState.h"
#include "stage_v2/data/StageStateLevel.h"

namespace Tarvo::StageScene_v2 {
namespace {

TEST(SavedStateRecords, LevelStateRoundTripsWithItsLockFlagsAndFreeSpinPart) {
    StageStateLevel level;
    level.nstep = -1;
    level.gtlv = 2;
    level.spcnt = std::vector<int>{1, 2, 3, 4};
    level.ls = std::vector<std::vector<int>>{{-1, 3}, {4, -1}};
    level.lr = std::vector<bool>{true, false, true};
    level.cur = Lib::EnumStageSceneState::Es_FS | Lib::EnumStageSceneState::Es_Play;
    level.fs = FreeSpinState{{3, 10, 500}, 1, 3, 0};
    level.zcw = 1ull << 40;

    const Json j = JsonFields::ToJson(level);
    EXPECT_EQ(j["lr"], Lib::JsonText::Parse("[true, false, true]"));
    EXPECT_EQ(j["cur"], 257);
    EXPECT_TRUE(j["bs"].is_null());
    auto back = JsonFields::FromJson<StageStateLevel>(j, "state");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, level);

    auto bad = JsonFields::FromJson<StageStateLevel>(Lib::JsonText::Parse(R"({"lr": [true, 1]})"), Lib::kRecordJson);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("lr"), std::string::npos) << bad.error();
}

// Saved texts of the engine-v2 form: the multiplier after `tbm`, the free-spin run with its hit and spin
// counts and its option.
TEST(SavedStateRecords, SavedTextsReadBackByteForByte) {
    for (const std::string text : {
             R"({"tm":"","uid":0,"nstep":0,"tbm":0,"mul":0.0,"gtlv":0,"hcnt":0,"scnt":0,"spcnt":null,"ls":null,)"
             R"("lc":null,"lr":null,"bonusPay":0,"ga":0,"fc":0,"zcw":0,"zcu":0,"ps":"","pre":0,"cur":0,"fs":null,)"
             R"("bs":null,"gaugestr":""})",
             R"({"tm":"2026-12-27T10:30:00.000Z","uid":7,"nstep":-1,"tbm":0,"mul":2.5,"gtlv":2,"hcnt":4,"scnt":9,)"
             R"("spcnt":[1,2,3,4],"ls":[[-1,3,-1],[0,-1,11]],"lc":[[5,-1,-1],[-1,-1,-1]],"lr":[true,false,false],)"
             R"("bonusPay":120,"ga":3,"fc":1,"zcw":1099511627776,"zcu":18446744073709551615,"ps":"{\"lv\":2}",)"
             R"("pre":1,"cur":257,"fs":{"cnt":3,"max":10,"co":500,"hcnt":1,"scnt":7,"select":2},"bs":null,)"
             R"("gaugestr":""})",
             R"({"tm":"2026-01-02T03:04:05.006Z","uid":12,"nstep":0,"tbm":5,"mul":1.0,"gtlv":0,"hcnt":0,"scnt":0,)"
             R"("spcnt":null,"ls":null,"lc":null,"lr":null,"bonusPay":40,"ga":0,"fc":0,"zcw":0,"zcu":0,"ps":"",)"
             R"("pre":257,"cur":2305,"fs":{"cnt":2,"max":8,"co":90,"hcnt":0,"scnt":6,"select":0},)"
             R"("bs":{"id":3,"lv":2,"pay":40,"max":5,"end":false,"sel":[[1,2],[3]],"lp":[[4,0],null],"cp":[1],)"
             R"("co":60,"oco":0,"mu":0.1,"bb":true,"lco":[10,20]},"gaugestr":"g:3"})",
         }) {
        SCOPED_TRACE(text);
        const auto level = ParseStageState(text);
        ASSERT_TRUE(level.ok()) << level.error();
        EXPECT_EQ(StageStateText(*level), text);
    }
    const auto level = ParseStageState(
        R"({"mul":2.5,"fs":{"cnt":3,"max":10,"co":500,"hcnt":1,"scnt":7,"select":2},"lc":[[5],[-1]]})");
    ASSERT_TRUE(level.ok()) << level.error();
    EXPECT_FLOAT_EQ(level->mul, 2.5f);
    EXPECT_EQ(level->fs, (FreeSpinState{{3, 10, 500}, 1, 7, 2}));
    EXPECT_EQ(level->lc, (std::vector<std::vector<int>>{{5}, {-1}}));
}

} // namespace
} // namespace Tarvo::StageScene_v2
