#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/PaySetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {
namespace {

using Json = nlohmann::ordered_json;
using Lib::EnumEvent;

Json ReadDoc(const std::string& name) {
    std::ifstream in(std::string(TARVO_TEST_DATA_DIR) + "/stage_v1/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return Lib::JsonText::Parse(ss.str());
}

Json Wrap(Json a) { return Json{{"a", std::move(a)}, {"v", {-1}}}; }

// A stage-400 hub come up in a room class on five reels of three cells, with four symbols, and the
// events and reports the parse sends.
class StageInfoParse : public Lib::testing::GlobalDataFixture {
public:
    explicit StageInfoParse(int roomClass = 0) {
        gd().selectRClass = roomClass;
        gd().usr.uInfo.lev = 10;
        gd().usr.uInfo.coin = 1000000;
        gd().usr.uLoc.boMaxPoint = 900;
        gd().bettingTable = {100, 200, 400, 800};
        gd().boost.useBoCnt = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
        go_ = engine::GameObject::Create("StageSceneData");
        go_->SetActive(false);
        sd = go_->AddComponent<StageSceneData>();
        sd->gameId = 400;
        auto& rule = sd->jsonRule_Engine.rule;
        rule.ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
        rule.ns.reel.slotCnt = {20, 20, 20, 20, 20};
        rule.ns.reel.top = rule.ns.reel.bottom = 1;
        rule.ns.reel.normalSpeed = rule.ns.reel.fastSpeed = 30;
        rule.ns.gen.firstSymbolCnt.resize(5);
        for (auto& row : rule.ns.gen.firstSymbolCnt) row.col = std::vector<int>(4, 1);
        rule.fs = rule.ns;
        rule.fs.gen.firstSymbolCnt[0].col = std::vector<int>{1, 1};
        rule.fs.gen.firstSymbolExt.resize(5);
        rule.fs.gen.firstSymbolExt[0].col = std::vector<int>{7};
        sd->jsonRule_Symbol.symbols.resize(4);
        sd->jsonRule_Symbol.scatterId = 3;
        for (EnumEvent e : {EnumEvent::EvPop_ErrorLobby, EnumEvent::EvPl_ExternalData, EnumEvent::Ev_ExternalBonus})
            Lib::EventBag::AddListening(e, [this, e] { events.push_back(e); });
    }

    std::optional<StageParseError> Start(const Json& doc) {
        go_->SetActive(true);
        gd().stageStateString = doc.dump();
        return sd->Init();
    }
    [[nodiscard]] std::string LogText() const {
        std::string all;
        for (const auto& line : log_.Lines()) all += line.text + "\n";
        return all;
    }
    [[nodiscard]] bool Heard(EnumEvent e) const { return std::count(events.begin(), events.end(), e) > 0; }
    [[nodiscard]] bool Reported(const std::string& fragment) const {
        return std::any_of(reports.begin(), reports.end(),
                           [&](const std::string& r) { return r.find(fragment) != std::string::npos; });
    }
    Lib::StageInfo& Pool(int rc) {
        auto& part = gd().userStageData[400].rClass[static_cast<std::size_t>(rc)];
        if (!part) part.emplace();
        return part->sInfo;
    }

    engine::GameObject* go_ = nullptr;
    StageSceneData* sd = nullptr;
    std::vector<EnumEvent> events;
    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
};

TEST_F(StageInfoParse, OurLookupDocumentIsReadWhole) {
    ASSERT_FALSE(Start(ReadDoc("lookup.json")).has_value()) << LogText();
    const auto& pay = sd->jsonRule_Pay;
    // payTable entry j pays j + 3 in a line; free spins pay the same.
    EXPECT_EQ(pay.payNS.symbol[2].col, (std::vector<int>{0, 0, 0, 5, 20, 100}));
    EXPECT_EQ(pay.PayFS().symbol[2].col, (std::vector<int>{0, 0, 0, 5, 20, 100}));
    EXPECT_EQ(pay.payNS.scatter.pay, (std::vector<int>{0, 0, 0, 8, 12, 20}));
    const auto& rule = sd->jsonRule_Engine.rule;
    EXPECT_EQ(rule.ns.reel.normalSpeed, 40);
    EXPECT_EQ(rule.fs.reel.fastSpeed, 60);
    EXPECT_EQ(rule.fs.reel.slotCnt, (std::vector<int>{12, 14, 16, 18, 20}));
    EXPECT_EQ(sd->fastSymbolInterval, 3);
    // Weights [2, 0, 1, 3] give the bag [0, 0, 2, 3, 3, 3] of size 6.
    EXPECT_EQ((*sd->arrSymbolListFirstbyBLev[0])[0], (IntRow{0, 0, 2, 3, 3, 3}));
    EXPECT_EQ((*sd->arrDivFirstbyBLev[0])[0], 6);
    // The free-spin rule's bag takes its extra symbol once, outside the bag's size.
    EXPECT_EQ((*sd->fsGenTable)[0], (IntRow{1, 1}));
    EXPECT_EQ((*sd->arrSymbolListFirstFS)[0], (IntRow{0, 1, 7}));
    EXPECT_EQ((*sd->arrDivFirstFS)[0], 2);
    EXPECT_EQ(sd->arrSymbolListFirstFS, sd->arrSymbolListSecondFS);

    // 900 boost points over four lookup positions: a gap of 225.
    EXPECT_EQ(gd().usr.uExt.boLevGap, 225);
    EXPECT_EQ(gd().boostPoint, (std::vector<int>{675, 450, 225, 0}));
    EXPECT_EQ(sd->genLookUp, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(*sd->nsHitBase, (IntRow{1, 2, 3}));
    EXPECT_EQ(sd->hitPer, (std::vector<float>{30, 20, 10}));
    EXPECT_EQ(sd->maxRegenCnt, (std::vector<int>{0, 1, 3}));
    // This engine's own rows.
    EXPECT_EQ(sd->hitBase, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(sd->symbolHitLow, (std::vector<int>{2, 3}));
    EXPECT_EQ(sd->symbolHitCnt, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(sd->boForcePer, (std::vector<int>{10, 20}));
    EXPECT_EQ(sd->boForceSymbol, (std::vector<int>{1, 2}));
    // "hitBase" is read only in "ns2".
    EXPECT_TRUE(sd->isBaseHit);
    // The first gaps from the level row of the lookup (row 0).
    EXPECT_EQ(sd->maxSerialNoHit, 6);
    EXPECT_EQ(sd->maxSerialNoFS, 40);
    EXPECT_EQ(sd->fsLevGen, (std::vector<int>{3}));
    EXPECT_EQ(sd->forceFs2Max, 3);
    EXPECT_EQ(sd->forceFs2HitPerRange, 7);
    EXPECT_EQ(sd->currentGenTable, sd->genTable[0]);
    // The cancel-draw table's bags.
    EXPECT_EQ(sd->arrCancelSymbolListFirst[0], (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(sd->arrDivCancelHit[0], 3);
    // conf row 0 has op 1.
    EXPECT_EQ(sd->cancelHitCount, 3);
    // The class analytics arrays, one entry per level.
    ASSERT_TRUE(sd->uLocClass->analyticsData.gCnt.has_value());
    EXPECT_EQ(sd->uLocClass->analyticsData.gCnt->size(), 2u);
    // The tuning texts and the pools.
    EXPECT_EQ(sd->plotExternalString, R"({"speed":2})");
    EXPECT_EQ(sd->plotFervoExternalString, R"({"level":1})");
    EXPECT_FLOAT_EQ(sd->stackRate, 0.25f);
    EXPECT_EQ(sd->payRate, (std::vector<float>{1, 2}));
    EXPECT_EQ(Pool(0).tbm, 500);
    EXPECT_EQ(Pool(2).tbm, 2000);
    // The keys of the other engine's bonus block are not this engine's: the second pool stays unset.
    EXPECT_EQ(Pool(0).tbm2, Lib::StageInfo::kUnsetPool);
    EXPECT_EQ(sd->htbm, 700);
    EXPECT_EQ(gd().userStageData[400].comm.sInfo.lev, 3);
    // The plots hear first, then the bonus games.
    const auto plot = std::find(events.begin(), events.end(), EnumEvent::EvPl_ExternalData);
    const auto bonus = std::find(events.begin(), events.end(), EnumEvent::Ev_ExternalBonus);
    EXPECT_LT(plot, bonus);
    EXPECT_NE(bonus, events.end());
    EXPECT_FALSE(Heard(EnumEvent::EvPop_ErrorLobby));
}

TEST_F(StageInfoParse, InitBuildsTheResultBuffersAndScansTheSymbols) {
    sd->jsonRule_Symbol.symbols[1].type = EnumSymbolType::Expand;
    sd->jsonRule_Symbol.symbols[2].type = EnumSymbolType::Expand | EnumSymbolType::Collect;
    ASSERT_FALSE(Start(ReadDoc("lookup.json")).has_value());
    // Two expand symbols: the later one counts.
    EXPECT_EQ(sd->expandSymbolId, 2);
    EXPECT_EQ(sd->jsonRule_Symbol.collectId, (std::vector<int>{2}));
    EXPECT_EQ(sd->resultCollect.at(2).size(), 5u);
    EXPECT_TRUE(sd->isCollect);
    EXPECT_TRUE(sd->isScatter);
    EXPECT_TRUE(Lib::HasFlag(sd->opState, EnumStageOption::Eo_Collect));
    EXPECT_EQ(sd->reelCount, 5);
    ASSERT_EQ(sd->arrReelFirstNS.size(), 5u);
    EXPECT_EQ(sd->arrReelFirstNS[0].size(), 5u); // top + three cells + bottom
    EXPECT_EQ(sd->arrReelFixed[0], (std::vector<int>(5, -1)));
    EXPECT_EQ(sd->arrResultSymbolNS[0].size(), 3u);
    EXPECT_EQ(sd->lockedReel.size(), 5u);
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.ns);
}

TEST_F(StageInfoParse, Ns2IsReadInsteadOfNsAndItsLaterNamesWin) {
    Json doc = ReadDoc("lookup.json");
    Json ns2 = doc["sData"]["ns"];
    ns2.erase("gen_levLookup");
    ns2.erase("gen_baseLookup");
    ns2["zeroCancel"] = Wrap({35, 35, 35});
    ns2["maxpay_genlev0_r"] = Wrap({20, 20, 20});
    ns2["htbm_step1"] = Wrap({{100, 200, 300}, {0, 0, 0}, {0, 0, 0}});
    ns2["gen_cancel"] = Wrap({1, 1, 0});
    ns2["hitBase"] = 0;
    ns2["levFirst"] = Wrap({0, 1});
    ns2["selFirst"] = Wrap({1, 1});
    doc["sData"]["ns2"] = ns2;
    ASSERT_FALSE(Start(doc).has_value()) << LogText();
    EXPECT_TRUE(sd->genLookUp.empty()) << "the ns block is not read";
    EXPECT_FLOAT_EQ(sd->zeroCancelPer, 0.2f);
    EXPECT_EQ(sd->gen_cancel, (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(sd->isBaseHit);
    EXPECT_EQ(sd->sdataVer & 1, 1);
    // With a hit-bonus step table the bonus block's "htbm" is not read.
    EXPECT_NE(sd->htbm, 700);
    ASSERT_TRUE(sd->levFirst.has_value());
}

TEST_F(StageInfoParse, TheLookupTablesMustMatch) {
    Json doc = ReadDoc("lookup.json");
    doc["sData"]["ns"]["gen_baseLookup"] = Json{{"a", {{0, 0, 1}, {0, 1, 1}, {1, 1, 1}}}, {"v", {3, 3}}};
    const auto err = Start(doc);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(err->message, "lookup table length not match, base 3, gen 4");
    EXPECT_TRUE(Reported("lookup table length not match, base 3, gen 4"));
    EXPECT_TRUE(Heard(EnumEvent::EvPop_ErrorLobby));
    EXPECT_EQ(sd->startError->message, err->message);
    // Nothing after the stop: the tuning events are not raised.
    EXPECT_FALSE(Heard(EnumEvent::Ev_ExternalBonus));
}

// Each model that cannot work stops the start-up with a message that names the key.
struct Refusal {
    const char* what;
    std::function<void(Json&, StageSceneData&)> edit;
    const char* message;
    bool afterTheParse = false; // the pays are checked once the whole document is in
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

const Refusal kRefusals[] = {
    {"no generation table", [](Json& d, StageSceneData&) { d["sData"].erase("gen_all"); },
     "sData.gen_all has no generation table"},
    {"a weight below 0", [](Json& d, StageSceneData&) { d["sData"]["gen_all"]["a"][1][2][0] = -1; }, "sData.gen_all"},
    {"a reel that weighs nothing",
     [](Json& d, StageSceneData&) {
         d["sData"]["gen_all"]["a"][0][4] = {0, 0, 0, 0};
     },
     "sData.gen_all"},
    {"no free-spin table for a scatter stage", [](Json& d, StageSceneData&) { d["sData"]["fs"].erase("gen_fs"); },
     "sData.fs.gen_fs has no free-spin table"},
    {"no forced-win gap for the level row",
     [](Json& d, StageSceneData&) {
         d["sData"]["ns"]["forceHit"] = Json{{"a", Json::array()}, {"v", {-1}}};
     },
     "forceHit has no entry for level row 0"},
    {"a pay the win cannot hold",
     [](Json& d, StageSceneData&) {
         d["sData"]["payTable"]["a"][1] = {10, 40, 2000000000};
     },
     "payNS", true},
    {"reels without cells",
     [](Json&, StageSceneData& s) {
         s.jsonRule_Engine.rule.ns.reel.stripSlotCnt = {3, 0, 3, 3, 3};
     },
     "rules: rule.ns.reel"},
    {"a bonus block without its stack rate", [](Json& d, StageSceneData&) { d["sData"]["bonus"].erase("stackRate"); },
     "sData.bonus.stackRate is missing"},
};

class Refusals : public StageInfoParse, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, StopTheStartUpNamingTheKey) {
    const Refusal& c = GetParam();
    Json doc = ReadDoc("lookup.json");
    c.edit(doc, *sd);
    const auto err = Start(doc);
    ASSERT_TRUE(err.has_value()) << c.what;
    EXPECT_NE(err->message.find(c.message), std::string::npos) << err->message;
    ASSERT_TRUE(sd->startError.has_value());
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, c.message));
    EXPECT_EQ(Heard(EnumEvent::Ev_ExternalBonus), c.afterTheParse);
    // Nothing of the stage's options is built on a refused model.
    EXPECT_EQ(sd->opState, EnumStageOption::Eo_None);
}

INSTANTIATE_TEST_SUITE_P(Models, Refusals, ::testing::ValuesIn(kRefusals));

TEST_F(StageInfoParse, ADocumentThatIsNotJsonSendsThePlayerBack) {
    go_->SetActive(true);
    gd().stageStateString = "{\"sData\": ";
    const auto err = sd->Init();
    ASSERT_TRUE(err.has_value());
    EXPECT_NE(err->message.find("stage info is not JSON"), std::string::npos);
    EXPECT_TRUE(Heard(EnumEvent::EvPop_ErrorLobby));
}

TEST_F(StageInfoParse, ADocumentWithoutSDataStillReplacesTheCommonRecord) {
    gd().userStageData[400].comm.sInfo.lev = 9;
    ASSERT_FALSE(Start(Json{{"sInfo", {{"lev", 4}}}}).has_value());
    EXPECT_EQ(gd().userStageData[400].comm.sInfo.lev, 4);
}

TEST_F(StageInfoParse, PlotFervoIsKeptOnlyWithAPlot) {
    Json doc = ReadDoc("lookup.json");
    doc["sData"].erase("plot");
    ASSERT_FALSE(Start(doc).has_value());
    EXPECT_TRUE(sd->plotExternalString.empty());
    EXPECT_TRUE(sd->plotFervoExternalString.empty());
}

TEST_F(StageInfoParse, TbmFirstSeedsOnlyUnseededPoolsAndInitPerShrinksANegativePool) {
    Pool(1).tbm = 42;
    Pool(0).tbm = Lib::StageInfo::kUnsetPool;
    ASSERT_FALSE(Start(ReadDoc("lookup.json")).has_value());
    EXPECT_EQ(Pool(0).tbm, 500);
    EXPECT_EQ(Pool(1).tbm, 42);
    EXPECT_EQ(Pool(2).tbm, 2000);
}

struct InitPerCase {
    std::int64_t before, after;
};

class InitPer : public StageInfoParse, public ::testing::WithParamInterface<InitPerCase> {};

// 30 % of a negative pool is taken off it; a pool at 0 or above is left.
TEST_P(InitPer, ShrinksANegativePoolTowardZero) {
    Pool(0).tbm = GetParam().before;
    ASSERT_FALSE(Start(ReadDoc("lookup.json")).has_value());
    EXPECT_EQ(Pool(0).tbm, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Pools, InitPer,
                         ::testing::Values(InitPerCase{-1000, -700}, InitPerCase{-10, -7}, InitPerCase{-1, -1},
                                           InitPerCase{0, 0}, InitPerCase{1000, 1000}));

class StageInfoParseClass1 : public StageInfoParse {
protected:
    StageInfoParseClass1() : StageInfoParse(1) {}
};

TEST_F(StageInfoParseClass1, TheNStepRunIsOnlyInRoomClassZeroAndRowsAreTheClasss) {
    sd->nStep = 5;
    ASSERT_FALSE(Start(ReadDoc("lookup.json")).has_value());
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(sd->genLookUp, (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(sd->hitPer, (std::vector<float>{31, 21, 11}));
    EXPECT_EQ(sd->boForcePer, (std::vector<int>{11, 21}));
}

// A bet level the boost spins left cannot keep falls to the highest they can.
struct BetCase {
    int boCnt, betLevel, want;
};

class MinBoCnt : public StageInfoParse, public ::testing::WithParamInterface<BetCase> {};

TEST_P(MinBoCnt, SettlesTheBetLevel) {
    const BetCase c = GetParam();
    gd().usr.uExt.boCnt = c.boCnt;
    gd().betLevel = c.betLevel;
    gd().usr.uLoc.boStep = 4;
    gd().usr.uLoc.boSpinMax = 100;
    ASSERT_FALSE(Start(ReadDoc("lookup.json")).has_value());
    EXPECT_EQ(sd->betLevel, c.want);
    EXPECT_EQ(gd().betLevel, c.want);
    EXPECT_EQ((*gd().usr.uLoc.lastBClass)[0], c.want);
    // The bet is taken afresh from the table in every case.
    EXPECT_FLOAT_EQ(sd->betMoney, gd().bettingTable[static_cast<std::size_t>(c.want)]);
}

// 3 left at level 3 (needs 20): level 0; 12 left: level 2 (needs 10); 20 left is enough; no boost: kept.
INSTANTIATE_TEST_SUITE_P(Boosts, MinBoCnt,
                         ::testing::Values(BetCase{3, 3, 0}, BetCase{12, 3, 2}, BetCase{19, 3, 2}, BetCase{20, 3, 3},
                                           BetCase{0, 3, 3}));

TEST_F(StageInfoParse, TheBoostStepOfARunningBoost) {
    gd().usr.uExt.boCnt = 70;
    gd().usr.uLoc.boSpinMax = 100;
    gd().usr.uLoc.boStep = 4;
    gd().usr.uLoc.boMaxCoin = 1000;
    Lib::PaySetting pay;
    pay.boCnt.emplace();
    pay.boCnt->buy.resize(1);
    pay.boCnt->buy[0].boStep = {4, 4, 4};
    pay.boCnt->buy[0].boSubStep = {2, 2, 2};
    gd().sPackBuy.pay = pay;
    gd().usr.uLoc.boItem = 0;
    gd().usr.uLoc.boIdx = 0;
    ASSERT_FALSE(Start(ReadDoc("lookup.json")).has_value());
    // 25 spins a step; 30 used: step 1, the step line starting at 75 spins left.
    EXPECT_EQ(sd->boStep, 1);
    EXPECT_EQ(gd().udpBoData.stBoCnt, 75);
    // coins per step 1000 x 10 / 4 = 2500, so 5000 by the end of step 1.
    EXPECT_EQ(sd->maxBoStepCoin, 5000);
    EXPECT_EQ(gd().boSubStep, 2);
    EXPECT_EQ(sd->enumGen, EnumGenState::Es_BoNS);
}

// The older document forms: the model under "opt", the plot and bonus tuning beside it (or inside it).
Json OldTables(int base) {
    Json table = Json::array();
    for (int r = 0; r < 5; ++r) table.push_back(Json::array({base + r, 1, 2, 0}));
    return Json::array({table});
}

TEST_F(StageInfoParse, TheOlderFormWithTodaysKeysReadsItsModelUnderOpt) {
    sd->reelCount = 5;
    sd->stackRate = 9;
    sd->isFastSpin = true;
    const Json doc = {{"opt",
                       {{"base",
                         {{"fsCount", Wrap({0, 0, 8, 12, 20})},
                          {"isFastSpin", 0},
                          {"changeSymbolList", {2, 3}},
                          {"expandSymbolId", 5},
                          {"lockSymbolList", {7, 1}},
                          {"betPerLine", 2.5}}},
                        {"gen_all", Wrap(OldTables(3))},
                        {"gen_nsLev", Wrap({{4, 4, 1}, {0, 3, 1}})},
                        {"gen_fsLev", Wrap({2, 1})},
                        {"gen_nsHitRe", {{"hitPer", Wrap({0.25, 0.5})}, {"maxRegenCnt", Wrap({3, 4})}}},
                        {"gen_fsHitRe", {{"hitPer", Wrap({0.1})}, {"maxRegenCnt", Wrap({6})}}},
                        {"gen_boHitRe", {{"hitPer", Wrap({0.75})}, {"maxRegenCnt", Wrap({2})}}},
                        {"gen_nsCheat", {{"forceHitSymbols", Wrap({1, 2})}}},
                        {"gen_fsCheat", {{"forceFs2HitPer", Wrap({40})}, {"forceFs2HitPerRange", 7}}},
                        {"plot", {{"wolf", 3}}},
                        {"plotFervo", {{"nTbm", 2}}},
                        {"bonus", {{"stackRate", 0.5}, {"minReward", Wrap({5, 7})}, {"payRate", Wrap({1.5})}}}}},
                      {"uData", "kept elsewhere"}};
    sd->SetExternal_old(doc);

    EXPECT_EQ(sd->jsonRule_Pay.payNS.scatter.pay, (std::vector<int>{0, 0, 8, 12, 20}));
    EXPECT_FALSE(sd->isFastSpin);
    EXPECT_TRUE(sd->ChangeSymbol);
    EXPECT_EQ(sd->changeSymbolList, (std::vector<int>{2, 3}));
    EXPECT_EQ(sd->expandSymbolId, 5);
    EXPECT_EQ(sd->lockSymbolList, (std::vector<int>{7, 1}));
    EXPECT_FLOAT_EQ(sd->betPerLine, 2.5f);
    ASSERT_EQ(sd->genTable.size(), 1u);
    EXPECT_EQ((*sd->genTable[0])[4], (IntRow{7, 1, 2, 0}));
    EXPECT_EQ(sd->boostLevGen, (StageSceneData::Grid{{4, 4, 1}, {0, 3, 1}}));
    EXPECT_EQ(sd->fsLevGen, (std::vector<int>{2, 1}));
    EXPECT_EQ(sd->hitPer, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(sd->maxRegenCnt, (std::vector<int>{3, 4}));
    EXPECT_EQ(sd->fsMaxRegenCnt, (std::vector<int>{6}));
    EXPECT_EQ(sd->boHitPer, (std::vector<float>{0.75f}));
    EXPECT_EQ(sd->forceHitSymbols, (std::vector<int>{1, 2}));
    EXPECT_EQ(sd->forceFs2HitPer, (std::vector<int>{40}));
    EXPECT_EQ(sd->forceFs2HitPerRange, 7);
    EXPECT_EQ(sd->plotExternalString, R"({"wolf":3})");
    EXPECT_EQ(sd->plotFervoExternalString, R"({"nTbm":2})");
    EXPECT_FLOAT_EQ(sd->stackRate, 0.5f);
    EXPECT_EQ(sd->_minReward, (std::vector<float>{5, 7}));
    EXPECT_EQ(sd->payRate, (std::vector<float>{1.5f}));
}

TEST_F(StageInfoParse, TheOlderFormWithPlainArraysFillsTheBoostBagAndTheCheatTablesThenTellsTheTuning) {
    sd->reelCount = 5;
    std::vector<std::string> order;
    for (EnumEvent e : {EnumEvent::EvPl_ExternalData, EnumEvent::Ev_ExternalBonus})
        Lib::EventBag::AddListening(e, [this, e, &order] {
            order.push_back(e == EnumEvent::EvPl_ExternalData ? "plot " + sd->plotExternalString
                                                              : "bonus " + std::to_string(sd->stackRate));
        });
    const Json doc = {{"opt",
                       {{"base", {{"expandSymbolId", 4}}},
                        {"table", OldTables(1)},
                        {"boost",
                         {{"genTbl", OldTables(2)},
                          {"cHit", {{{"cnt", 2}, {"op", 1}, {"tbmFill", 0.5}}}},
                          {"exLev", {10, 20}},
                          {"genNextCnt", 6}}},
                        {"cheat",
                         {{"forceHitSymbols", {3}},
                          {"forceFs2HitPer", {50}},
                          {"forceFs2HitPerRange", 9},
                          {"fsForceHitRange", {6}},
                          {"fsForceHitLine", 3},
                          {"fsForceHitSymbol", {4, 5}},
                          {"cancelGenTable", {{2, 1}, {1}, {1}, {1}, {3}}},
                          {"distFS", {1, 2}},
                          {"distNS", {3, 4}},
                          {"perOne", {5, 6}}}}}},
                      {"plot", {{"pig", 1}}},
                      {"bonus", {{"stackRate", 0.25}, {"minReward", {3}}, {"payRate", {2}}}},
                      {"uData", ""}};
    sd->SetExternal_old1(doc);
    // Read again, the bags are made afresh, not added to.
    sd->SetExternal_old1(doc);

    EXPECT_EQ(sd->expandSymbolId, 4);
    ASSERT_EQ(sd->genTable.size(), 1u);
    EXPECT_EQ((*sd->genTable[0])[0], (IntRow{1, 1, 2, 0}));
    ASSERT_EQ(sd->boostGenTable.size(), 1u);
    ASSERT_EQ(sd->arrSymbolListFirstBoost.size(), 1u);
    // Reel 3 of the boost table weighs symbol 0 five times, 1 once and 2 twice.
    EXPECT_EQ((*sd->arrSymbolListFirstBoost[0])[3], (IntRow{0, 0, 0, 0, 0, 1, 2, 2}));
    EXPECT_EQ((*sd->arrDivFirstBoost[0])[3], 8);
    EXPECT_EQ(sd->baseHits, (std::vector<BaseHitConf>{{2, 1, 0.5f}}));
    EXPECT_EQ(sd->baseHitExLev, (std::vector<int>{10, 20}));
    EXPECT_EQ(sd->boostGenNextCnt, 6);
    EXPECT_EQ(sd->forceHitSymbols, (std::vector<int>{3}));
    EXPECT_EQ(sd->forceFs2HitPer, (std::vector<int>{50}));
    EXPECT_EQ(sd->forceFs2HitPerRange, 9);
    EXPECT_EQ(sd->fsForceHitRange, (std::vector<int>{6}));
    EXPECT_EQ(sd->fsForceHitLine, 3);
    EXPECT_EQ(sd->fsForceHitSymbol, (std::vector<int>{4, 5}));
    EXPECT_EQ(sd->arrDivCancelHit, (std::vector<int>{3, 1, 1, 1, 3}));
    EXPECT_EQ(sd->distTableFS, (std::vector<int>{1, 2}));
    EXPECT_EQ(sd->distNSRef, (std::vector<int>{3, 4}));
    EXPECT_EQ(sd->perOneTable, (std::vector<int>{5, 6}));
    // Each tuning is told as its own block has been read: the plot before the bonus was.
    EXPECT_EQ(order,
              (std::vector<std::string>{R"(plot {"pig":1})", "bonus 0.250000", R"(plot {"pig":1})", "bonus 0.250000"}));
    EXPECT_EQ(sd->_minReward, (std::vector<float>{3}));
}

TEST_F(StageInfoParse, AnOlderDocumentWithoutItsModelReadsNothing) {
    sd->stackRate = 9;
    sd->expandSymbolId = 2;
    for (const Json& doc : {Json{{"sData", {{"base", {{"expandSymbolId", 4}}}}}}, Json{{"opt", 3}}}) {
        sd->SetExternal_old(doc);
        sd->SetExternal_old1(doc);
    }
    EXPECT_FLOAT_EQ(sd->stackRate, 9);
    EXPECT_EQ(sd->expandSymbolId, 2);
    EXPECT_FALSE(Heard(EnumEvent::Ev_ExternalBonus));
    // A model without its tuning blocks leaves the tuning as it was.
    sd->SetExternal_old(Json{{"opt", {{"base", {{"expandSymbolId", 6}}}}}});
    sd->SetExternal_old1(Json{{"opt", {{"base", {{"expandSymbolId", 6}}}}}, {"bonus", 3}});
    EXPECT_EQ(sd->expandSymbolId, 6);
    EXPECT_FLOAT_EQ(sd->stackRate, 9);
    EXPECT_EQ(sd->bonusExternalString, "");
    EXPECT_NE(LogText().find("no \"opt\" object"), std::string::npos) << LogText();
}

} // namespace
} // namespace Tarvo::StageScene
