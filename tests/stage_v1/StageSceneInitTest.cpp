#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "stage_v1/StageSceneInit.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit_ClassicOneSlotReel.h"
#include "stage_v1/generation/hit/Hit_Line.h"

namespace Tarvo::StageScene {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

std::string ReadDoc(const std::string& name) {
    std::ifstream in(std::string(TARVO_TEST_DATA_DIR) + "/stage_v1/" + name);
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

// The respin part, which the hub holds as a respin.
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

class RecordingGen : public IGen {
public:
    explicit RecordingGen(std::vector<std::string>& log) : log_(log) {}
    void Init() override { log_.push_back("gen.Init"); }
    void EvGn_Gen() override {}
    void Destroy() override {}

private:
    std::vector<std::string>& log_;
};

// A stage-400 scene on five reels of three cells with our lookup document and its parts as recorders.
class StartUp : public Lib::testing::GlobalDataFixture {
protected:
    StartUp() {
        gd().usr.uInfo.coin = 1000000;
        gd().usr.uInfo.lev = 10;
        gd().stageStateString = ReadDoc("lookup.json");
        hubObject = engine::GameObject::Create("StageSceneData");
        hubObject->SetActive(false);
        sd = hubObject->AddComponent<StageSceneData>();
        sd->gameId = 400;
        auto& ns = sd->jsonRule_Engine.rule.ns;
        ns.reel.top = ns.reel.bottom = 1;
        ns.reel.stripSlotCnt = {3, 3, 3, 3, 3};
        ns.reel.slotCnt = {20, 20, 20, 20, 20};
        ns.reel.normalSpeed = ns.reel.fastSpeed = 30;
        ns.gen.firstSymbolCnt.resize(5);
        for (auto& row : ns.gen.firstSymbolCnt) row.col = std::vector<int>(4, 1);
        sd->jsonRule_Symbol.symbols.resize(4);
        sd->jsonRule_Symbol.scatterId = 3;
        partsObject = engine::GameObject::Create("Parts");
        initObject = engine::GameObject::Create("StageSceneInit");
        initObject->SetActive(false);
        init = initObject->AddComponent<StageSceneInit>();
        EventBag::AddListening(EnumEvent::EvRg_Init, [this] { log.push_back("EvRg_Init"); });
        EventBag::AddListening(EnumEvent::EvRg_InitView, [this] { log.push_back("EvRg_InitView"); });
        StageSceneInit::MakeGen() = [this](EnumActorGen kind, StageSceneData&) -> std::unique_ptr<IGen> {
            log.push_back("gen " + std::to_string(static_cast<int>(kind)));
            return std::make_unique<RecordingGen>(log);
        };
    }
    ~StartUp() override { StageSceneInit::MakeGen() = nullptr; }

    engine::Ref<ICommon> Part(const std::string& name) {
        auto* p = partsObject->AddComponent<RecordingPart>();
        p->name = name;
        p->log = &log;
        return engine::Ref<ICommon>(p);
    }
    void AllParts() {
        for (auto [slot, name] : {std::pair{&sd->spinBar, "spinBar"},
                                  {&sd->bonus, "bonus"},
                                  {&sd->scatter, "scatter"},
                                  {&sd->collect, "collect"},
                                  {&sd->coinAni, "coinAni"},
                                  {&sd->effectPlay, "effectPlay"},
                                  {&sd->payModule, "payModule"},
                                  {&sd->engine, "engine"},
                                  {&sd->jackpot, "jackpot"}})
            *slot = Part(name);
        auto* respin = partsObject->AddComponent<RecordingRespin>();
        respin->log = &log;
        sd->respin = engine::Ref<IRespin>(respin);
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

TEST_F(StartUp, PartsAreSetUpInOrderEndingWithTheEngine) {
    AllParts();
    sd->jsonRule_Symbol.bonusId = 2;
    sd->jsonRule_Symbol.jackpotId = {1};
    init->genType = EnumActorGen::Gen_Std;
    init->hitType = EnumActorHit::Hit_Line;
    StartScene();
    ASSERT_FALSE(sd->startError) << sd->startError->message;
    const std::vector<std::string> expected = {
        // the hub's own set-up of the features its rules name
        "bonus", "jackpot", "scatter", "respin",
        // the spin bar, the reels, the generator, the view
        "spinBar", "EvRg_Init", "gen 1", "gen.Init", "EvRg_InitView",
        // the bonus a second time, the coin parts, the highlights, the pay rule and the engine last
        "bonus", "collect", "coinAni", "effectPlay", "payModule", "engine"};
    EXPECT_EQ(log, expected);
    EXPECT_NE(dynamic_cast<Play::Hit_Line*>(sd->hit.get()), nullptr);
}

TEST_F(StartUp, TheGeneratorFollowsTheSceneKind) {
    struct Case {
        EnumActorGen kind;
        bool made;
    };
    StartScene();
    for (const Case c : {Case{EnumActorGen::Gen_Train, true}, Case{EnumActorGen::Gen_Ladder, false},
                         Case{EnumActorGen::None, false}}) {
        log.clear();
        sd->gen.reset();
        init->genType = c.kind;
        init->Step3();
        EXPECT_EQ(sd->gen != nullptr, c.made) << static_cast<int>(c.kind);
        // The rest of the third step runs all the same.
        EXPECT_EQ(log.back(), "EvRg_InitView");
        EXPECT_EQ(log.front(), "EvRg_Init");
        if (c.made) EXPECT_EQ(log[1], "gen 2");
    }
}

TEST_F(StartUp, TheEvaluatorFollowsTheHitType) {
    init->hitType = EnumActorHit::Hit_9Reels;
    StartScene();
    EXPECT_NE(dynamic_cast<Play::Hit_ClassicOneSlotReel*>(sd->hit.get()), nullptr);
    init->hitType = EnumActorHit::None;
    init->Step3();
    EXPECT_EQ(sd->hit, nullptr);
}

TEST_F(StartUp, ARefusedModelSkipsTheSpinBarAndTheThirdStep) {
    AllParts();
    auto doc = Lib::JsonText::Parse(gd().stageStateString);
    doc["sData"].erase("gen_all");
    gd().stageStateString = doc.dump();
    init->genType = EnumActorGen::Gen_Std;
    StartScene();
    EXPECT_TRUE(init->bErr);
    ASSERT_TRUE(sd->startError.has_value());
    for (const char* step : {"spinBar", "EvRg_Init", "gen 1", "engine"})
        EXPECT_EQ(std::count(log.begin(), log.end(), step), 0) << step;
    EXPECT_EQ(sd->gen, nullptr);
}

TEST_F(StartUp, FreeSpinsWithoutRulesOfTheirOwnShareTheNormalOnes) {
    StartScene();
    const auto& rule = sd->jsonRule_Engine.rule;
    EXPECT_EQ(rule.fs.reel, rule.ns.reel);
    EXPECT_EQ(rule.fs.gen, rule.ns.gen);
    ASSERT_TRUE(sd->jsonRule_Pay.payFS.has_value());
    // The stage info's pays reach both.
    EXPECT_EQ(sd->jsonRule_Pay.payFS->symbol[2].col, sd->jsonRule_Pay.payNS.symbol[2].col);
}

TEST_F(StartUp, FreeSpinRulesOfTheirOwnAreKept) {
    auto& fs = sd->jsonRule_Engine.rule.fs;
    fs.reel = sd->jsonRule_Engine.rule.ns.reel;
    fs.reel.top = 2;
    StartScene();
    EXPECT_EQ(sd->jsonRule_Engine.rule.fs.reel.top, 2);
    EXPECT_EQ(sd->arrReelFirstFS[0].size(), 6u); // two hidden above, three visible, one below
}

} // namespace
} // namespace Tarvo::StageScene
