#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "stage_v2/StageSceneInit.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;

std::string ReadDoc(const std::string& name) {
    std::ifstream in(std::string(TARVO_TEST_DATA_DIR) + "/stage_v2/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A stage part that writes its name into the shared log when it is set up.
class RecordingPart : public engine::Component, public ICommon {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    void Init() override { log->push_back(name); }
};

class RecordingEffect : public engine::Component, public IEffectPlay {
public:
    std::vector<std::string>* log = nullptr;
    void Init() override { log->push_back("effectPlay"); }
    void SetHitType(EnumActorHit hittype) override {
        log->push_back("hittype " + std::to_string(static_cast<int>(hittype)));
    }
};

class RecordingRespin : public engine::Component, public IRespin {
public:
    std::vector<std::string>* log = nullptr;
    void Init() override { log->push_back("respin"); }
    [[nodiscard]] EnumRespinType RespinType() const override { return EnumRespinType::Lock; }
    [[nodiscard]] int RespinSymbolId() const override { return -1; }
    void AddRespinLockSlot(engine::Ref<IRespinSlot>) override {}
    void AddRespinLockSlot(engine::Ref<IRespinSlot>, engine::Ref<engine::GameObject>) override {}
    void AddRespinLockSlot(engine::Ref<IRespinReel>) override {}
};

class RecordingJackpot : public engine::Component, public IJackpotAccess {
public:
    std::vector<std::string>* log = nullptr;
    void Init() override { log->push_back("jackpot"); }
    void SetJackpotCount(int) override {}
    [[nodiscard]] bool GetBigAppear() const override { return false; }
    void SetBigAppear(int) override {}
    [[nodiscard]] int GradeCount() const override { return 0; }
    [[nodiscard]] float GradeValue(EnumJackpotGrade) const override { return 0; }
    void SetGradeValue(EnumJackpotGrade, float) override {}
};

// A five-reel, three-row stage of six symbols with the small stage info document, its parts as
// recorders; the test sets what it needs and then lets the scene start.
class StageStartUp : public Lib::testing::GlobalDataFixture {
protected:
    StageStartUp() {
        gd().usr.uInfo.coin = 1000000;
        gd().usr.uInfo.lev = 10;
        gd().stageStateString = ReadDoc("minimal.json");
        hubObject = engine::GameObject::Create("StageSceneData");
        hubObject->SetActive(false);
        sd = hubObject->AddComponent<StageSceneData>();
        sd->gameId = 100;
        auto& ns = sd->jsonRule_Engine.rule.ns;
        ns.reel.top = 1;
        ns.reel.bottom = 1;
        ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
        ns.reel.slotCnt = {20, 20, 20, 20, 20};
        ns.reel.normalSpeed = 20;
        ns.reel.fastSpeed = 30;
        ns.gen.firstSymbolCnt.resize(5);
        for (auto& row : ns.gen.firstSymbolCnt) row.col = std::vector<int>(6, 1);
        for (int k = 0; k < 6; ++k) {
            SymbolRule s;
            s.id = k;
            sd->jsonRule_Symbol.symbols.push_back(s);
        }
        partsObject = engine::GameObject::Create("Parts");
        initObject = engine::GameObject::Create("StageSceneInit");
        initObject->SetActive(false);
        init = initObject->AddComponent<StageSceneInit>();
        EventBag::AddListening(EnumEvent::EvRg_Init, [this] { log.push_back("EvRg_Init"); });
        EventBag::AddListening(EnumEvent::EvRg_InitView, [this] { log.push_back("EvRg_InitView"); });
        EventBag::AddListening(EnumEvent::EvGn_Gen, [this] { log.push_back("EvGn_Gen"); });
    }

    engine::Ref<ICommon> Part(const std::string& name) {
        auto* p = partsObject->AddComponent<RecordingPart>();
        p->name = name;
        p->log = &log;
        return engine::Ref<ICommon>(p);
    }
    void AllParts() {
        sd->spinBar = Part("spinBar");
        sd->bonus = Part("bonus");
        sd->scatter = Part("scatter");
        auto* respin = partsObject->AddComponent<RecordingRespin>();
        respin->log = &log;
        sd->respin = engine::Ref<IRespin>(respin);
        sd->collect = Part("collect");
        sd->coinAni = Part("coinAni");
        sd->payModule = Part("payModule");
        sd->engine = Part("engine");
        auto* effect = partsObject->AddComponent<RecordingEffect>();
        effect->log = &log;
        sd->effectPlay = engine::Ref<IEffectPlay>(effect);
        auto* jackpot = partsObject->AddComponent<RecordingJackpot>();
        jackpot->log = &log;
        sd->jackpot = engine::Ref<IJackpotAccess>(jackpot);
    }
    // Edits the stage info document before the scene starts.
    void EditDoc(const std::function<void(nlohmann::ordered_json&)>& edit) {
        auto doc = Lib::JsonText::Parse(gd().stageStateString);
        edit(doc);
        gd().stageStateString = doc.dump();
    }
    // A stage with a scatter draws its free spins from tables of their own: here the normal ones.
    void GiveFreeSpinTables() {
        EditDoc([](nlohmann::ordered_json& d) {
            auto& fs = d["sData"]["fs"];
            fs["gen_fs"] = d["sData"]["gen_all"];
            fs["forceFs"] = {{"a", {100}}, {"v", {-1}}};
            fs["forceFsRange"] = {{"a", {10}}, {"v", {-1}}};
        });
    }
    void StartScene() {
        hubObject->SetActive(true);
        initObject->SetActive(true);
        engine::Engine::Get().RunFrames(1);
    }

    std::vector<std::string> log;
    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
    engine::GameObject* hubObject = nullptr;
    engine::GameObject* partsObject = nullptr;
    engine::GameObject* initObject = nullptr;
    StageSceneData* sd = nullptr;
    StageSceneInit* init = nullptr;
};

TEST_F(StageStartUp, PartsAreSetUpInOrderEndingWithTheEngine) {
    AllParts();
    sd->jsonRule_Symbol.bonusId = 4;
    sd->jsonRule_Symbol.scatterId = 5;
    sd->jsonRule_Symbol.jackpotId = {3};
    GiveFreeSpinTables();
    init->hitType = EnumActorHit::Hit_All;
    StartScene();
    ASSERT_FALSE(sd->startError) << sd->startError->message;
    const std::vector<std::string> expected = {
        // the hub's own set-up
        "bonus", "jackpot", "scatter", "respin",
        // then the spin bar, the reels, the generator's first window and the view
        "spinBar", "EvRg_Init", "EvRg_InitView",
        // the second round
        "bonus", "collect", "coinAni", "effectPlay", "hittype 2", "payModule", "engine"};
    EXPECT_EQ(log, expected);
    EXPECT_NE(sd->gen, nullptr);
    EXPECT_NE(sd->hit, nullptr);
    EXPECT_TRUE(Lib::HasFlag(sd->opState, EnumStageOption::Eo_Bonus));
    EXPECT_TRUE(Lib::HasFlag(sd->opState, EnumStageOption::Eo_Scatter));
    EXPECT_TRUE(Lib::HasFlag(sd->opState, EnumStageOption::Eo_Jackpot));
    EXPECT_TRUE(Lib::HasFlag(sd->opState, EnumStageOption::Eo_FastNextSpin)); // on unless the scene turns it off
    EXPECT_FALSE(Lib::HasFlag(sd->opState, EnumStageOption::Eo_Collect));
}

TEST_F(StageStartUp, FeaturesTheRulesLackAreNotSetUp) {
    AllParts();
    StartScene();
    const std::vector<std::string> expected = {"respin",    "spinBar",   "EvRg_Init", "EvRg_InitView",
                                               "bonus",     "collect",   "coinAni",   "effectPlay",
                                               "hittype 0", "payModule", "engine"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(sd->hit, nullptr); // no evaluator for hit type 0; the rest still ran
    EXPECT_EQ(sd->opState, EnumStageOption::Eo_FastNextSpin);
}

TEST_F(StageStartUp, ABrokenStageSkipsTheThirdStep) {
    AllParts();
    init->bErr = true;
    StartScene();
    EXPECT_EQ(log, (std::vector<std::string>{"respin", "spinBar"}));
    EXPECT_EQ(sd->gen, nullptr);
}

TEST_F(StageStartUp, FreeSpinsWithoutRulesOfTheirOwnPlayWithTheNormalOnes) {
    StartScene();
    const Rule& rule = sd->jsonRule_Engine.rule;
    EXPECT_EQ(rule.fs.reel, rule.ns.reel);
    EXPECT_EQ(rule.fs.gen, rule.ns.gen);
    ASSERT_TRUE(sd->jsonRule_Pay.payFS);
    EXPECT_EQ(*sd->jsonRule_Pay.payFS, sd->jsonRule_Pay.payNS);
    // The free-spin urns come from the normal-spin counts: ids 0 to 5 once each.
    ASSERT_TRUE(sd->arrSymbolListFirstFS && sd->arrDivFirstFS);
    EXPECT_EQ((*sd->arrSymbolListFirstFS)[0], (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ((*sd->arrDivFirstFS)[4], 6);
}

TEST_F(StageStartUp, FreeSpinRulesOfTheirOwnAreKeptAndBuildTheirUrns) {
    auto& fs = sd->jsonRule_Engine.rule.fs;
    fs.reel.top = 1;
    fs.reel.bottom = 1;
    fs.reel.stripSlotCnt = {4, 4, 4, 4, 4};
    fs.reel.slotCnt = {30, 30, 30, 30, 30};
    fs.reel.normalSpeed = 25;
    fs.reel.fastSpeed = 35;
    fs.gen.firstSymbolCnt.resize(5);
    for (auto& row : fs.gen.firstSymbolCnt) row.col = std::vector<int>{2, 0, 1};
    StartScene();
    EXPECT_EQ(fs.reel.stripSlotCnt[0], 4);
    EXPECT_EQ((*sd->arrSymbolListFirstFS)[2], (std::vector<int>{0, 0, 2}));
    EXPECT_EQ((*sd->arrDivFirstFS)[2], 3);
    EXPECT_EQ((*sd->fsGenTable)[2], (std::vector<int>{2, 0, 1}));
    ASSERT_EQ(sd->arrReelFirstFS.size(), 5u);
    EXPECT_EQ(sd->arrReelFirstHitFS[0].size(), 6u);
    EXPECT_EQ(sd->arrResultSymbolFS[0].size(), 4u);
}

TEST_F(StageStartUp, BuffersFitTheWindowAndNothingIsFixed) {
    StartScene();
    ASSERT_EQ(sd->pReelFirst.size(), 5u);
    EXPECT_EQ(sd->pReelFirst[0].size(), 5u); // top + rows + bottom
    EXPECT_EQ(sd->pReelFirstHit[0].size(), 5u);
    EXPECT_EQ(sd->pResultSymbol[0].size(), 3u);
    EXPECT_EQ(sd->pLastResultSymbol[0].size(), 3u);
    ASSERT_EQ(sd->arrReelFixed.size(), 5u);
    EXPECT_EQ(sd->arrReelFixed[0], std::vector<int>(5, -1));
    EXPECT_EQ(sd->arrReelFixedCoin[4], std::vector<int>(5, -1));
    EXPECT_EQ(sd->lockedReel, std::vector<bool>(5, false));
    EXPECT_EQ(sd->resultScatter.size(), 5u);
    EXPECT_EQ(sd->allPlayData.size(), 5u);
    EXPECT_EQ(sd->baseRule, &sd->jsonRule_Engine.rule.ns);
    EXPECT_EQ(sd->payRule, &sd->jsonRule_Pay.payNS);
}

TEST_F(StageStartUp, AStageRestoredInFreeSpinsStartsWithTheFreeSpinSet) {
    auto& fs = sd->jsonRule_Engine.rule.fs;
    fs.reel = sd->jsonRule_Engine.rule.ns.reel;
    fs.reel.stripSlotCnt = {4, 4, 4, 4, 4};
    sd->jsonRule_Pay.payFS.emplace();
    sd->enumStageState = SS::Es_FS;
    StartScene();
    EXPECT_EQ(sd->baseRule, &fs);
    EXPECT_EQ(sd->payRule, &*sd->jsonRule_Pay.payFS);
    ASSERT_EQ(sd->pReelFirst.size(), 5u);
    EXPECT_EQ(sd->pReelFirst[0].size(), 6u);
    EXPECT_EQ(sd->pResultSymbol[0].size(), 4u);
}

TEST_F(StageStartUp, SymbolRolesFromTheirTypes) {
    auto& symbols = sd->jsonRule_Symbol.symbols;
    symbols[1].type = EnumSymbolType::Change;
    symbols[2].type = EnumSymbolType::Collect;
    symbols[3].type = EnumSymbolType::Expand;
    symbols[5].type = EnumSymbolType::Expand | EnumSymbolType::Wild;
    StartScene();
    EXPECT_EQ(sd->expandSymbolId, 5); // the later of two wins
    EXPECT_TRUE(sd->optChangeSymbol);
    EXPECT_EQ(sd->changeSymbolList, std::vector<int>{1});
    EXPECT_EQ(sd->jsonRule_Symbol.collectId, std::vector<int>{2});
    ASSERT_EQ(sd->resultCollect.count(2), 1u);
    EXPECT_EQ(sd->resultCollect[2].size(), 5u);
    EXPECT_EQ(sd->resultCollectCurrent[2].size(), 5u);
    ASSERT_EQ(sd->resultCollectSlots.count(2), 1u);
    EXPECT_TRUE(sd->resultCollectSlots[2].empty());
    EXPECT_EQ(sd->resultScatterNoChange.size(), 5u);
    EXPECT_TRUE(Lib::HasFlag(sd->opState, EnumStageOption::Eo_ChangeSymbol));
    EXPECT_TRUE(Lib::HasFlag(sd->opState, EnumStageOption::Eo_Collect));
}

TEST_F(StageStartUp, TheCanvasHeightSpansTheCameraView) {
    engine::GameObject* canvas = engine::GameObject::Create("MainCanvas");
    canvas->SetTag("MainCanvas");
    engine::EnsureRectTransform(canvas)->SetSizeDelta({720, 1280});
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 6.4f;
    StartScene();
    EXPECT_FLOAT_EQ(gd().OrthoSize(), 100);
    EXPECT_FLOAT_EQ(gd().OrthoSizeInv, 0.01f);
}

// A model that cannot work stops the start-up where it is found: nothing is drawn, no part takes a
// stake, the message names the key, and the stage saves nothing over the player's records.
struct Refusal {
    const char* name;
    std::function<void(StageSceneData&)> rules;
    std::function<void(nlohmann::ordered_json&)> doc;
    const char* message;
};

nlohmann::ordered_json& FirstTable(nlohmann::ordered_json& d) { return d["sData"]["gen_all"]["a"][0]; }

const Refusal kRefusals[] = {
    {"ReelWithoutCells",
     [](StageSceneData& s) { s.jsonRule_Engine.rule.ns.reel.stripSlotCnt[1] = 0; },
     {},
     "rules: rule.ns.reel.stripSlotCnt[1] is 0"},
    {"ReelOfTwoThousandMillionCells",
     [](StageSceneData& s) { s.jsonRule_Engine.rule.ns.reel.stripSlotCnt[4] = 2000000000; },
     {},
     "rules: rule.ns.reel.stripSlotCnt[4] is 2000000000"},
    {"StripOfTwoThousandMillionCells",
     [](StageSceneData& s) { s.jsonRule_Engine.rule.ns.reel.slotCnt[0] = 2000000000; },
     {},
     "rules: rule.ns.reel.slotCnt[0] is 2000000000"},
    {"ReelsThatDoNotMove",
     [](StageSceneData& s) { s.jsonRule_Engine.rule.ns.reel.normalSpeed = 0; },
     {},
     "rules: rule.ns.reel.normalSpeed is 0"},
    {"PayTheWinCannotHold",
     {},
     [](nlohmann::ordered_json& d) { d["sData"]["payTable"]["a"][1][0] = 2147483647; },
     "payNS.symbol[1][3] is 2147483647"},
    {"NegativePay",
     {},
     [](nlohmann::ordered_json& d) { d["sData"]["payTable"]["a"][2][1] = -5; },
     "payNS.symbol[2][4] is -5"},
    {"WeightsAllZero",
     {},
     [](nlohmann::ordered_json& d) {
         for (auto& reel : FirstTable(d)) reel = nlohmann::ordered_json::array({0, 0, 0, 0, 0, 0});
     },
     "stage info: sData.gen_all[0] reel 0 weighs nothing"},
    {"NegativeWeight",
     {},
     [](nlohmann::ordered_json& d) { FirstTable(d)[2][3] = -1; },
     "stage info: sData.gen_all[0] reel 2 symbol 3 weighs -1"},
    {"WeightsWhoseTotalOverflows",
     {},
     [](nlohmann::ordered_json& d) {
         FirstTable(d)[3][0] = 2000000000;
         FirstTable(d)[3][1] = 2000000000;
     },
     "stage info: sData.gen_all[0] reel 3 weighs 4000000004 in all"},
    {"WeightOneAboveTheLargest",
     {},
     [](nlohmann::ordered_json& d) { FirstTable(d)[1][0] = 1000000 - 8 + 1; },
     "stage info: sData.gen_all[0] reel 1 weighs 1000001 in all"},
    {"NoGenerationTable",
     {},
     [](nlohmann::ordered_json& d) { d["sData"]["gen_all"]["a"] = nlohmann::ordered_json::array(); },
     "stage info: sData.gen_all has no generation table"},
    {"NoLevelList",
     {},
     [](nlohmann::ordered_json& d) { d["sData"]["ns"].erase("gen_lev"); },
     "stage info: gen_lev is missing"},
    {"ScattersWithoutFreeSpinTables",
     [](StageSceneData& s) { s.jsonRule_Symbol.scatterId = 5; },
     {},
     "stage info: sData.fs.gen_fs has no free-spin table"},
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class StageStartUpRefusal : public StageStartUp, public ::testing::WithParamInterface<Refusal> {};

TEST_P(StageStartUpRefusal, AModelThatCannotWorkIsRefusedNotPlayed) {
    const Refusal& c = GetParam();
    AllParts();
    init->hitType = EnumActorHit::Hit_Line;
    if (c.rules) c.rules(*sd);
    if (c.doc) EditDoc(c.doc);
    engine::LogCapture lines;
    StartScene();
    ASSERT_TRUE(sd->startError);
    EXPECT_NE(sd->startError->message.find(c.message), std::string::npos) << sd->startError->message;
    EXPECT_TRUE(lines.Contains(engine::LogType::Error, c.message)); // the engine-error path takes it from here
    EXPECT_TRUE(init->bErr);
    EXPECT_EQ(sd->gen, nullptr);
    EXPECT_EQ(sd->hit, nullptr);
    for (const char* part : {"spinBar", "engine", "EvGn_Gen", "EvRg_Init"})
        EXPECT_EQ(std::count(log.begin(), log.end(), part), 0) << part;
    // The saves of a spin, a pause and a quit write nothing of a stage that did not start.
    sd->Ev_SaveStateLocal();
    sd->Ev_SaveStateNow();
    const Lib::UserStageClass* part = gd().userStageData[100].RoomClass(0);
    EXPECT_TRUE(!part || !part->sState) << *part->sState;
}

INSTANTIATE_TEST_SUITE_P(Models, StageStartUpRefusal, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(StageStartUp, TheEvaluatorFollowsTheHitType) {
    init->hitType = EnumActorHit::Hit_Line;
    StartScene();
    EXPECT_NE(sd->hit, nullptr);
    EXPECT_NE(sd->gen, nullptr);
}

} // namespace
} // namespace Tarvo::StageScene_v2
