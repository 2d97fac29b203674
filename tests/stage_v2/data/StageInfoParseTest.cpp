#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "StageHubFixture.h"
#include "core/json/JsonText.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/BoostSetting.h"
#include "core/store/GlobalData.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Json = nlohmann::ordered_json;

std::string ReadDoc(const std::string& name) {
    std::ifstream in(std::string(TARVO_TEST_DATA_DIR) + "/stage_v2/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class StageInfoParse : public testing::StageHubFixture {
protected:
    StageInfoParse() {
        sd->reelCount = 5;
        auto& cnt = sd->jsonRule_Engine.rule.ns.gen.firstSymbolCnt;
        cnt.resize(5);
        for (auto& row : cnt) row.col = std::vector<int>(6, 1);
        sd->jsonRule_Engine.rule.ns.reel.slotCnt = {20, 20, 20, 20, 20};
        Hear(Lib::EnumEvent::EvGn_ChangeData, "change");
        Hear(Lib::EnumEvent::EvPl_ExternalData, "plot");
        Hear(Lib::EnumEvent::Ev_ExternalBonus, "bonus");
        Hear(Lib::EnumEvent::EvPop_ErrorLobby, "lobby");
        gd().usr.uInfo.coin = 1000000;
    }
    std::optional<StageParseError> Load(const std::string& text) {
        gd().stageStateString = text;
        return sd->InitExternal();
    }
    std::optional<StageParseError> LoadFile(const std::string& name) {
        const std::string text = ReadDoc(name);
        EXPECT_FALSE(text.empty()) << name;
        return Load(text);
    }
    // A document edited in place: `edit` changes the parsed JSON of `name`.
    template <class F>
    std::optional<StageParseError> LoadEdited(const std::string& name, F&& edit) {
        Json doc = Lib::JsonText::Parse(ReadDoc(name));
        edit(doc);
        return Load(doc.dump());
    }
    [[nodiscard]] bool Heard(const std::string& name) const {
        return std::find(events.begin(), events.end(), name) != events.end();
    }
    [[nodiscard]] bool Warned(const std::string& fragment) const {
        return log_.Contains(engine::LogType::Warning, fragment);
    }
    [[nodiscard]] bool SentError(const std::string& fragment) const { return Reported(fragment); }
    Lib::StageInfo& ClassInfo(int rc) {
        auto& part = sd->userStage->rClass[static_cast<std::size_t>(rc)];
        if (!part) part.emplace();
        return part->sInfo;
    }
};

TEST_F(StageInfoParse, MinimalDocumentSelectsTheFirstTableAndRaisesBothEvents) {
    ASSERT_FALSE(LoadFile("minimal.json").has_value());
    ASSERT_EQ(sd->genTable.size(), 3u);
    EXPECT_EQ((*sd->genTable[1])[4], (IntRow{1, 1, 4, 1, 1, 1}));
    EXPECT_EQ((*sd->arrDivFirstbyBLev[2])[0], 9);
    EXPECT_EQ(sd->gen_lev, (std::vector<std::vector<int>>{{2, 0, 3}}));
    EXPECT_EQ(sd->currentGenTable, sd->genTable[0]);
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_NS);
    EXPECT_EQ(sd->maxSerialNoHit, 6);
    EXPECT_TRUE(Heard("change"));
    // The plot hears first, then the bonus games.
    const auto plot = std::find(events.begin(), events.end(), "plot");
    const auto bonus = std::find(events.begin(), events.end(), "bonus");
    ASSERT_NE(plot, events.end());
    ASSERT_NE(bonus, events.end());
    EXPECT_LT(plot, bonus);
    EXPECT_FALSE(Heard("lobby"));
    // The per-table analytics counters follow the first level row.
    ASSERT_NE(sd->uLocClass, nullptr);
    EXPECT_EQ(sd->uLocClass->analyticsData.gCnt, std::vector<int>(3, 0));
}

TEST_F(StageInfoParse, PayTableRowsPayFromThreeOfAKindInBothModes) {
    sd->jsonRule_Pay.payFS.emplace();
    ASSERT_FALSE(LoadFile("minimal.json").has_value());
    const auto& ns = sd->jsonRule_Pay.payNS.symbol;
    ASSERT_GE(ns.size(), 5u);
    EXPECT_EQ(ns[4].Item(3), 10);
    EXPECT_EQ(ns[4].Item(4), 20);
    EXPECT_EQ(ns[4].Item(5), 50);
    EXPECT_EQ(ns[4].Item(2), 0);
    EXPECT_EQ(sd->jsonRule_Pay.payFS->symbol, ns);
}

TEST_F(StageInfoParse, FullDocumentFillsEveryTable) {
    auto* label = engine::GameObject::Create("ver")->AddComponent<engine::Text>();
    sd->nsVerText = {label};
    sd->optFastSpin = true;
    gd().usr.uInfo.lev = 25;
    gd().usr.uInfo.boPoint = 0;
    sd->stageClassLevel = 0;
    ClassInfo(1).tbm = 777; // a pool already set keeps its value

    ASSERT_FALSE(LoadFile("full.json").has_value());

    // base
    EXPECT_EQ(sd->jsonRule_Pay.payNS.scatter.pay, (std::vector<int>{0, 0, 0, 8, 10, 15}));
    EXPECT_EQ(sd->jsonRule_Engine.rule.fs.reel.normalSpeed, 20);
    EXPECT_EQ(sd->jsonRule_Engine.rule.ns.reel.fastSpeed, 40);
    EXPECT_EQ(sd->jsonRule_Engine.rule.fs.reel.slotCnt, (std::vector<int>{20, 24, 28, 32, 36}));
    EXPECT_EQ(sd->optFastSymbolInterval, 3);
    EXPECT_EQ(sd->lineExp, 2);
    EXPECT_EQ(sd->opState, EnumStageOption::Eo_FastSpin);
    // ns: lookup mode
    EXPECT_EQ(sd->genLookUp, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gd().boost.totalLevExt, 3);
    EXPECT_EQ(sd->baseLookup, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(sd->nsHitBaseNor.size(), 2u);
    EXPECT_EQ(*sd->gen_base, (IntRow{3, 3, 3}));
    EXPECT_EQ(*sd->nsHitBaseCnt, (IntRow{0, 0, 0}));
    EXPECT_EQ(sd->tbmLookup, (std::vector<float>{1.0f, 0.5f, 0.25f}));
    EXPECT_EQ(sd->hitPer, (std::vector<float>{40, 30, 20}));
    EXPECT_EQ(sd->maxRegenCnt, (std::vector<int>{0, 2, 5}));
    EXPECT_TRUE(sd->isBaseHit);
    EXPECT_EQ(sd->forceHitSymbols, (std::vector<int>{4, 5}));
    EXPECT_EQ(label->text(), "ns");
    // fs
    ASSERT_EQ(sd->genTableFS.size(), 2u);
    EXPECT_EQ(sd->forceFs2Max, 3);
    EXPECT_EQ(sd->forceFs2HitPerRange, 5);
    EXPECT_EQ(sd->fsHitPer, (std::vector<float>{50, 30}));
    EXPECT_EQ(sd->gen_fslev, (std::vector<int>{2, 3}));
    EXPECT_EQ(sd->maxFSPer, (std::vector<float>{1.5f, 1.5f, 1.5f}));
    // bo
    EXPECT_EQ(sd->boHitPer, (std::vector<float>{45, 35}));
    EXPECT_EQ(sd->boGenSelRef, sd->boSelCntRef); // no boost spins: the base bag
    EXPECT_EQ(sd->boGenSel, (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(sd->genTable_boRef.size(), 2u); // tables 1 and 2 of the wild bag
    EXPECT_EQ(*sd->genTable_boRef[1], *sd->genTable[1]);
    EXPECT_NE(sd->genTable_boRef[1], sd->genTable[1]); // a copy, not the table
    EXPECT_EQ(gd().boMaxCoin.size(), 3u);
    EXPECT_EQ(sd->boWild, (std::vector<int>{1, 0, 0, 0, 1}));
    EXPECT_EQ(sd->minBoCnt, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(sd->boSpPoint, (std::vector<int>{10, 20, 40, 80}));
    // first gaps at level row 0
    EXPECT_EQ(sd->maxSerialNoHit, 6);
    EXPECT_EQ(sd->maxSerialNoFS, 120);
    // base hits: lookup index 0 is a fixed count
    EXPECT_EQ(sd->baseHits.size(), 3u);
    EXPECT_EQ(sd->baseHitCount, 3);
    EXPECT_EQ(sd->baseHitExLev, (std::vector<int>{30, 20, 10}));
    EXPECT_EQ(sd->arrDivCancelHit, (std::vector<int>{3, 2, 3, 6, 2}));
    EXPECT_EQ(sd->arrCancelSymbolListFirst[0], (std::vector<int>{1, 1, 3}));
    // tuning texts
    EXPECT_EQ(Lib::JsonText::Parse(sd->plotExternalString), Lib::JsonText::Parse(R"({"step": [1, 2, 3]})"));
    EXPECT_EQ(Lib::JsonText::Parse(sd->plotFervoExternalString), Lib::JsonText::Parse(R"({"n": 4})"));
    EXPECT_FLOAT_EQ(sd->stackRate, 0.05f);
    EXPECT_EQ(sd->_minReward, (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(sd->payRate, (std::vector<float>{1, 2, 4}));
    EXPECT_EQ(ClassInfo(0).tbm, 1000);
    EXPECT_EQ(ClassInfo(1).tbm, 777);
    EXPECT_EQ(ClassInfo(2).tbm, 20000);
    EXPECT_EQ(ClassInfo(0).tbm2, 10);
    EXPECT_EQ(sd->htbm, 300);
    EXPECT_FLOAT_EQ(sd->tbmPer, 0.25f);
    EXPECT_FLOAT_EQ(sd->tbmInitPer, 0.5f);
    // the common stage info
    EXPECT_EQ(sd->userStage->comm.sInfo.lev, 4);
    EXPECT_EQ(sd->userStage->comm.sInfo.umb, 2);
    EXPECT_EQ(sd->userStage->comm.sInfo.forceUmb, std::vector<int>(3, 0)); // missing: the default
    EXPECT_FALSE(Heard("lobby"));
}

TEST_F(StageInfoParse, SecondModelWinsAndItsLaterKeyNamesWin) {
    auto* label = engine::GameObject::Create("ver")->AddComponent<engine::Text>();
    sd->nsVerText = {label};
    gd().usr.uInfo.boPoint = 1000;
    gd().boost.newBoMulti = 1;
    sd->lineCount = 20;
    gd().currentBetRate = 10;
    gd().bigWin.rate = {5, 10, 15};

    ASSERT_FALSE(LoadFile("ns2.json").has_value());
    EXPECT_EQ(label->text(), "ns2");
    EXPECT_EQ(sd->gen_lev.size(), 3u); // ns's single row was not read
    EXPECT_TRUE(sd->thDropUp);
    EXPECT_FALSE(sd->thDropDown);
    EXPECT_EQ(sd->sdataVer & 1, 1);
    EXPECT_EQ(sd->htbmtable, (std::vector<int>{0, 600, 800}));
    EXPECT_FLOAT_EQ(sd->zeroCancelPer, 0.95f);
    EXPECT_EQ(sd->downSpCnt, 50);
    EXPECT_EQ(sd->bagSize, 2);
    ASSERT_TRUE(sd->levFirst.has_value());
    EXPECT_EQ(*sd->levUp, (std::vector<int>{1, 2}));
    EXPECT_EQ(sd->selUpOrg, (std::vector<int>{3, 1}));
    EXPECT_EQ(sd->noLevSelStop, (std::vector<int>{2, 2, 2}));
    // Mode 1 (boost points, no first-purchase points): the mode's win limit, cancel flag, rates and bands.
    EXPECT_EQ(sd->firstUpDown, 1);
    EXPECT_EQ(sd->htbm, 600);
    EXPECT_TRUE(sd->gen_cancel);
    EXPECT_FLOAT_EQ(sd->tbmRate, 0.9f);
    EXPECT_FLOAT_EQ(sd->hbmRate, 0.95f);
    EXPECT_EQ(sd->hitPer, (std::vector<float>{35, 25}));
    EXPECT_EQ(sd->maxRegenCnt, (std::vector<int>{0, 2}));
    // The level row comes from the mode-1 bag: 1 or 2; the base rows and first gaps follow it.
    EXPECT_TRUE(sd->boostIdx == 1 || sd->boostIdx == 2);
    EXPECT_EQ(*sd->gen_base, IntRow(3, sd->boostIdx + 1));
    EXPECT_EQ(sd->maxSerialNoHit, 5 + sd->boostIdx);
    EXPECT_EQ(sd->maxSerialNoFS, 100 + 10 * sd->boostIdx);
    EXPECT_EQ(sd->tbmLookup, (std::vector<float>{1.0f, 0.5f, 0.25f}));
    EXPECT_EQ(sd->userStage->comm.sInfo.umb, 1);
    EXPECT_EQ(sd->bmuCoin, 20 * 10 * 10);
}

TEST_F(StageInfoParse, LookupLengthMismatchStopsWithItsMessage) {
    auto failed = LoadEdited("full.json", [](Json& d) {
        d["sData"]["ns"]["gen_baseLookup"]["a"] = Lib::JsonText::Parse("[[0, 0], [0, 0], [0, 0]]");
    });
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->message, "lookup table length not match, base 2, gen 3");
    EXPECT_TRUE(SentError("lookup table length not match, base 2, gen 3"));
    EXPECT_TRUE(Heard("lobby"));
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "lookup table length not match"));
    EXPECT_FALSE(Heard("plot")); // the parse went no further
}

TEST_F(StageInfoParse, BaseRowMismatchStopsWithItsMessage) {
    auto failed = LoadEdited("full.json", [](Json& d) {
        d["sData"]["ns"]["gen_baseLookup"]["a"] = Lib::JsonText::Parse("[[0, 0, 2], [0, 0, 2], [0, 0, 2]]");
    });
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->message, "gen_base table length not match, base 2, gen 2");
    EXPECT_TRUE(SentError("gen_base table length not match, base 2, gen 2"));
    EXPECT_TRUE(Heard("lobby"));
    EXPECT_FALSE(Heard("bonus"));
}

TEST_F(StageInfoParse, SelectCountMismatchIsReportedAndTheParseGoesOn) {
    sd->optFsSelect = {{8, 1}, {12, 2}};
    auto failed = LoadEdited("full.json", [](Json& d) {
        d["sData"]["fs"]["select"] = Lib::JsonText::Parse(R"({"a": [[2, 10]], "v": [-1]})");
    });
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(SentError("select count not match, local 2, server 1"));
    EXPECT_EQ(sd->optFsSelect[0].fsCnt, 8); // the scene's values stay
    EXPECT_FALSE(Heard("lobby"));
    EXPECT_TRUE(Heard("bonus"));
}

TEST_F(StageInfoParse, SelectRowsGiveMultipliersCountsAndLabels) {
    sd->optFsSelect = {{8, 1}, {12, 2}};
    auto* cnt = engine::GameObject::Create("cnt")->AddComponent<engine::Text>();
    auto* multi = engine::GameObject::Create("multi")->AddComponent<engine::Text>();
    sd->fsSelectCnt = {cnt};
    sd->fsSelectMulti = {multi};
    sd->jsonRule_Pay.payNS.scatter.type = EnumScatterType::Select;
    auto failed = LoadEdited("full.json", [](Json& d) {
        d["sData"]["fs"]["select"] = Lib::JsonText::Parse(R"({"a": [[1.5, 10.9], [3, 5]], "v": [2, 2]})");
    });
    ASSERT_FALSE(failed.has_value());
    EXPECT_FLOAT_EQ(sd->optFsSelect[0].var, 1.5f);
    EXPECT_EQ(sd->optFsSelect[0].fsCnt, 10);
    EXPECT_EQ(sd->optFsSelect[1].fsCnt, 5);
    EXPECT_EQ(cnt->text(), "10s");
    EXPECT_EQ(multi->text(), "x1.5");
    // Under a choice the free-spin tables are the options' tables.
    EXPECT_EQ(sd->genTableFSSelect.size(), 2u);
    EXPECT_EQ(sd->genTableFS.size(), 1u);
}

TEST_F(StageInfoParse, MissingRequiredTablesStopTheParse) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no forceHit", [](Json& d) { d["sData"]["ns"].erase("forceHit"); }, "forceHit has no entry for level row 0"},
        {"short forceFs",
         [](Json& d) { d["sData"]["fs"]["forceFs"] = Lib::JsonText::Parse(R"({"a": [], "v": [-1]})"); },
         "forceFs has no entry"},
        {"no gen_lev", [](Json& d) { d["sData"]["ns"].erase("gen_lev"); }, "gen_lev is missing"},
        {"no stackRate", [](Json& d) { d["sData"]["bonus"].erase("stackRate"); }, "bonus.stackRate is missing"},
        {"gen_base without lookup",
         [](Json& d) {
             d["sData"]["ns"].erase("gen_levLookup");
             d["sData"]["ns"].erase("gen_baseLookup");
         },
         "gen_base needs gen_levLookup"},
    };
    for (const Case& c : cases) {
        events.clear();
        sd->forceFs.clear();
        sd->gen_lev.clear();
        auto failed = LoadEdited("full.json", c.edit);
        ASSERT_TRUE(failed.has_value()) << c.name;
        EXPECT_NE(failed->message.find(c.message), std::string::npos) << c.name << ": " << failed->message;
        EXPECT_TRUE(log_.Contains(engine::LogType::Error, c.message)) << c.name;
        EXPECT_FALSE(Heard("plot")) << c.name;
    }
}

TEST_F(StageInfoParse, KeyFailingItsCheckIsSkippedAndKeepsTheField) {
    sd->forceHitSymbols = {12};
    auto failed = LoadEdited("minimal.json", [](Json& d) {
        d["sData"]["ns"]["forceHitSymbols"] = Lib::JsonText::Parse(R"({"a": [1, 2], "v": [3]})");
    });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(sd->forceHitSymbols, (std::vector<int>{12}));
    EXPECT_TRUE(Warned("forceHitSymbols"));
}

TEST_F(StageInfoParse, GenerationTablesFailingTheirCheckRebuildFromThePreviousOnes) {
    ASSERT_FALSE(LoadFile("minimal.json").has_value());
    const IntGridRef before = sd->genTable[0];
    (*sd->genDivFirstByBLev[0])[0] = 5; // an urn in use
    auto failed = LoadEdited("minimal.json", [](Json& d) { d["sData"]["gen_all"]["v"] = Lib::JsonText::Parse("[4]"); });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(sd->genTable[0], before);
    EXPECT_EQ((*sd->genDivFirstByBLev[0])[0], 0); // derived anew
}

TEST_F(StageInfoParse, CommonInfoAloneReplacesOnlyTheCommonInfo) {
    sd->genLevIdx = 2;
    ASSERT_FALSE(Load(R"({"sInfo": {"lev": 7}})").has_value());
    EXPECT_EQ(sd->userStage->comm.sInfo.lev, 7);
    EXPECT_EQ(sd->userStage->comm.sInfo.umb, -1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(sd->genLevIdx, 2);
}

TEST_F(StageInfoParse, DocumentThatIsNotJsonIsRefusedWithThePopup) {
    auto failed = Load("{\"sData\": ");
    ASSERT_TRUE(failed.has_value());
    EXPECT_NE(failed->message.find("stage info is not JSON"), std::string::npos);
    EXPECT_TRUE(Heard("lobby"));
}

TEST_F(StageInfoParse, TbmFirstSeedsOnlyUnsetPoolsAndTbm2DefaultsToZero) {
    ClassInfo(0);
    ClassInfo(1).tbm = 5;
    auto failed = LoadEdited("full.json", [](Json& d) { d["sData"]["bonus"].erase("tbm2First"); });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(ClassInfo(0).tbm, 1000);
    EXPECT_EQ(ClassInfo(1).tbm, 5);
    EXPECT_EQ(ClassInfo(2).tbm, 20000);
    EXPECT_EQ(ClassInfo(0).tbm2, 0);
}

TEST_F(StageInfoParse, BetDropsToTheHighestAffordableLevelBelow) {
    gd().bettingTable = {100, 200, 400, 800};
    sd->betLevel = 3;
    sd->betMoney = 800;
    gd().usr.uInfo.coin = 250;
    ASSERT_FALSE(LoadFile("minimal.json").has_value());
    EXPECT_EQ(sd->betLevel, 1);
    EXPECT_EQ(gd().betLevel, 1);
    EXPECT_FLOAT_EQ(sd->betMoney, 200);
    EXPECT_FLOAT_EQ(gd().betMoney, 200);
    ASSERT_TRUE(gd().usr.uLoc.lastBClass.has_value());
    EXPECT_EQ((*gd().usr.uLoc.lastBClass)[0], 1);
}

TEST_F(StageInfoParse, HigherRoomClassesEndTheFirstCycleAndTakeTheSavedStep) {
    sd->stageClassLevel = 1;
    gd().uDataString = R"({"nstep": 4, "gtlv": 1})";
    ASSERT_FALSE(LoadFile("minimal.json").has_value());
    ASSERT_TRUE(sd->currentLevel.has_value());
    EXPECT_EQ(sd->nStep, 4);
}

TEST_F(StageInfoParse, BoostPlayerBetIsFittedToTheSpinsLeft) {
    gd().usr.uExt.boCnt = 3;
    gd().boost.useBoCnt = {{1, 1, 1, 1}};
    gd().bettingTable = {100, 200, 400, 800};
    sd->betLevel = 3;
    sd->betMoney = 800;
    gd().betLevel = 2;
    auto failed = LoadFile("full.json");
    ASSERT_FALSE(failed.has_value());
    // minBoCnt [0, 2, 4, 6]: with 3 spins left level 1 is the highest that qualifies.
    EXPECT_EQ(sd->betLevel, 1);
    EXPECT_FLOAT_EQ(sd->betMoney, 200);
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_BoNS);
    EXPECT_FLOAT_EQ(sd->boMulti, 2.0f); // taken at the bet level the player came in with
}

} // namespace
} // namespace Tarvo::StageScene_v2
