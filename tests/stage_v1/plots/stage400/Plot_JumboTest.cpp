#include "stage_v1/plots/stage400/Plot_Jumbo.h"

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = nlohmann::ordered_json;

// The stage's jackpot as the plot sees it: it records each call, in order with the acts and events of the
// fixture, and keeps what it was given. Its own restore from the plot string reads "checkCnt" and
// "currentAppear", as the stage's jackpot does.
class FakeJackpot : public engine::Component, public JumboJackpot {
public:
    std::vector<float>& JackpotMoney() override { return money; }
    int& CheckCount() override { return checks; }
    std::vector<int>& UseBase() override { return base; }
    std::vector<float>& BaseVal() override { return minimum; }
    void ImportFirst() override {
        log->push_back("ImportFirst");
        const Json j = hub->plotString.empty() ? Json() : Lib::JsonText::Parse(hub->plotString);
        if (j.contains("checkCnt")) checks = j["checkCnt"];
        if (j.contains("currentAppear")) appear = j["currentAppear"];
    }
    void Import() override { log->push_back("Import"); }
    std::vector<float>& Export() override {
        log->push_back("Export");
        return money;
    }
    void SetNstep(int count, int jpCount) override {
        log->push_back("SetNstep:" + std::to_string(count) + ":" + std::to_string(jpCount));
        appear = count;
        jackpots = jpCount;
    }
    void SetResultTable(const std::vector<int>& counts) override {
        log->push_back("SetResultTable");
        selects = counts;
    }
    void SetJackpotBaseValue(int tbm, const std::vector<float>& given) override {
        log->push_back("SetJackpotBaseValue:" + std::to_string(tbm));
        rates = given;
    }

    std::vector<std::string>* log = nullptr;
    StageSceneData* hub = nullptr;
    std::vector<float> money{9, 9, 9, 9};
    int checks = -7, appear = -7, jackpots = -7;
    std::vector<int> base{5}, selects;
    std::vector<float> minimum{5}, rates{5};
};

// The bonus tuning of a stage-400 room: every key in the server's array form, "useBase" wrapped wrongly.
const char* kBonus = R"({
    "bigSelCnt": {"a": [3, 2, 1], "v": [3]},
    "useBase": {"a": [1, 0, 1], "v": [4]},
    "tbmFirst": {"a": [200, 300, 400], "v": [3]},
    "minReward": {"a": [1.5, 2.5], "v": [2]},
    "payRate": {"a": [0.1, 0.2, 0.3, 0.4], "v": [4]}
})";

class Plot_JumboTest : public PlotHubFixture {
protected:
    Plot_JumboTest() {
        // A pay table of 12 symbols.
        sd->jsonRule_Pay.payNS.symbol.resize(12);
        sd->hitSymbolCnt = {4};
        sd->stageClassLevel = 1;
        sd->nStep = -1;
        sd->userStage = &stage;
        stage.rClass[1].emplace().sExt.emplace().step = 2;
        jackpot = engine::GameObject::Create("Jackpot")->AddComponent<FakeJackpot>();
        jackpot->log = &events;
        jackpot->hub = sd;
        engine::GameObject* go = engine::GameObject::Create("Plot");
        go->SetActive(false);
        plot = go->AddComponent<Plot_Jumbo>();
        plot->jackpotModule = jackpot;
        go->SetActive(true);
    }
    void Tune() {
        events.clear();
        EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
    }
    void Import(const std::string& text) {
        sd->plotString = text;
        events.clear();
        progress = 0;
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    }

    Lib::UserStageData stage;
    FakeJackpot* jackpot = nullptr;
    engine::Ref<Plot_Jumbo> plot;
};

TEST_F(Plot_JumboTest, ComingUpSwitchesOnHitCountingForEveryPaySymbolAfterTheFirstTwo) {
    EXPECT_EQ(sd->hitSymbolCnt, std::vector<int>(10, 0));
    // A pay table of two symbols or fewer leaves nothing to count.
    for (std::size_t symbols : {2u, 1u, 3u}) {
        sd->jsonRule_Pay.payNS.symbol.assign(symbols, {});
        sd->hitSymbolCnt = {4};
        engine::GameObject::Create("Plot")->AddComponent<Plot_Jumbo>();
        EXPECT_EQ(sd->hitSymbolCnt.size(), symbols - std::min<std::size_t>(symbols, 2)) << symbols;
    }
}

TEST_F(Plot_JumboTest, ARestoreGivesTheJackpotItsSavedMoneyAndCheckCount) {
    Import(R"({"jackpotMoney":[10.5,20,30,40],"checkCount":6})");
    EXPECT_EQ(jackpot->money, (std::vector<float>{10.5f, 20, 30, 40}));
    EXPECT_EQ(jackpot->checks, 6);
    EXPECT_EQ(events, std::vector<std::string>{"Import"});
    EXPECT_FLOAT_EQ(progress, 0.2f);
}

// The jackpot's own save holds neither key; an empty or unreadable text changes nothing. The loading goes
// on in every case.
TEST_F(Plot_JumboTest, ARestoreWithoutTheKeysOnlyMovesTheLoadingOn) {
    for (const char* text : {"", R"({"checkCnt":3,"currentAppear":40})", "not json", "[1]",
                             R"({"jackpotMoney":"lots","checkCount":"six"})"}) {
        SCOPED_TRACE(text);
        Import(text);
        EXPECT_EQ(jackpot->money, (std::vector<float>(4, 9)));
        EXPECT_EQ(jackpot->checks, -7);
        EXPECT_TRUE(events.empty());
        EXPECT_FLOAT_EQ(progress, 0.2f);
    }
}

TEST_F(Plot_JumboTest, ASaveRefreshesTheJackpotsMoneyAndWritesNoPlotString) {
    sd->plotString = R"({"checkCnt":1,"currentAppear":2})";
    events.clear();
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(events, std::vector<std::string>{"Export"});
    EXPECT_EQ(sd->plotString, R"({"checkCnt":1,"currentAppear":2})");
}

// The jackpot's own restore comes first (the saved check count 3 and appearance 40), then the N-step and
// pool tuning, and the act last.
TEST_F(Plot_JumboTest, TheTuningGoesToTheJackpotInOrderAndEndsWithTheJackpotAct) {
    sd->plotString = R"({"checkCnt":3,"currentAppear":40})";
    sd->nStep = 0;
    sd->plotFervoExternalString = R"({"nFsCnt":5,"nWinResult":2})";
    sd->bonusExternalString = kBonus;
    Tune();
    EXPECT_EQ(events, (std::vector<std::string>{"ImportFirst", "SetNstep:4:2", "SetResultTable",
                                                "SetJackpotBaseValue:300", "act:16004:0"}));
    EXPECT_EQ(jackpot->checks, 3);
    EXPECT_EQ(jackpot->appear, 4) << "the N-step count replaces the restored 40";
    EXPECT_EQ(jackpot->jackpots, 2);
    EXPECT_EQ(sd->maxSerialNoFS, 5);
    EXPECT_EQ(sd->fsForceHitSymbol, std::vector<int>{1});
    EXPECT_EQ(jackpot->selects, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(jackpot->base, std::vector<int>{5}) << "a wrapper whose size is wrong is skipped";
    EXPECT_EQ(jackpot->minimum, (std::vector<float>{1.5f, 2.5f}));
    EXPECT_EQ(jackpot->rates, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(gd().actID, 16004);
}

struct NStepCase {
    int nStep;
    const char* fervo;
    std::string call; // empty: SetNstep not called
    int maxSerialNoFS;
    std::vector<int> force;
};

TEST_F(Plot_JumboTest, TheNStepTuningCountsOnlyInAnNStepRun) {
    const NStepCase cases[] = {
        {-1, R"({"nFsCnt":5,"nWinResult":2})", "", 0, {8, 9}},
        {0, R"({"nFsCnt":5,"nWinResult":2})", "SetNstep:4:2", 5, {1}},
        {3, R"({"nFsHit":10,"nFsCnt":5,"nWinResult":1})", "SetNstep:15:1", 5, {1}},
        {0, R"({"nFsHit":10,"nWinResult":1})", "SetNstep:10:1", 0, {1}},
        {0, R"({"nFsCnt":5})", "", 5, {1}},
        {0, "", "", 0, {8, 9}},
    };
    for (const NStepCase& c : cases) {
        SCOPED_TRACE(c.fervo);
        sd->nStep = c.nStep;
        sd->maxSerialNoFS = 0;
        sd->fsForceHitSymbol = {8, 9};
        sd->plotFervoExternalString = c.fervo;
        Tune();
        const bool called = std::find_if(events.begin(), events.end(), [](const std::string& s) {
                                return s.rfind("SetNstep", 0) == 0;
                            }) != events.end();
        EXPECT_EQ(called, !c.call.empty());
        if (!c.call.empty()) EXPECT_EQ(Heard(c.call), 1);
        EXPECT_EQ(sd->maxSerialNoFS, c.maxSerialNoFS);
        EXPECT_EQ(sd->fsForceHitSymbol, c.force);
        EXPECT_EQ(Heard("act:16004:0"), 1) << "the act goes out whatever the tuning";
    }
}

TEST_F(Plot_JumboTest, ThePoolBaseIsTheRoomClassesEntryElseAHundred) {
    const std::pair<const char*, std::string> cases[] = {
        {kBonus, "SetJackpotBaseValue:300"},
        {R"({"payRate":{"a":[0.5],"v":[1]}})", "SetJackpotBaseValue:100"},
        {R"({"tbmFirst":{"a":[200],"v":[1]},"payRate":{"a":[0.5],"v":[1]}})", "SetJackpotBaseValue:100"},
        {R"({"tbmFirst":{"a":[200,300],"v":[3]},"payRate":{"a":[0.5],"v":[1]}})", "SetJackpotBaseValue:100"},
    };
    for (const auto& [doc, call] : cases) {
        SCOPED_TRACE(doc);
        sd->bonusExternalString = doc;
        Tune();
        EXPECT_EQ(Heard(call), 1);
    }
    // Without "payRate" the pools stay as they were.
    sd->bonusExternalString = R"({"tbmFirst":{"a":[200,300,400],"v":[3]}})";
    jackpot->rates = {7};
    Tune();
    EXPECT_EQ(jackpot->rates, std::vector<float>{7});
    EXPECT_EQ(Heard("SetResultTable"), 0);
}

struct ActCase {
    int classLevel, nStep, step; // step -2: the room class has no feature state
    int ty;
};

// Class level 0 in an N-step run always asks type 0; otherwise a room class without a step asks type 3.
TEST_F(Plot_JumboTest, TheJackpotActAsksForAStepOnlyWhereTheClassHasNone) {
    const ActCase cases[] = {
        {0, 0, -1, 0}, {0, 2, -1, 0},  {0, -1, -1, 3}, {0, -1, 5, 0},  {1, 0, -1, 3},
        {1, 0, 2, 0},  {2, -1, -1, 3}, {2, -1, 0, 0},  {1, -1, -2, 3},
    };
    for (const ActCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.classLevel) + " " + std::to_string(c.nStep) + " " + std::to_string(c.step));
        sd->stageClassLevel = c.classLevel;
        sd->nStep = c.nStep;
        auto& room = stage.rClass[static_cast<std::size_t>(c.classLevel)];
        room.emplace();
        if (c.step != -2) room->sExt.emplace().step = c.step;
        gd().ty = 9;
        Tune();
        EXPECT_EQ(Heard("act:16004:" + std::to_string(c.ty)), 1);
        EXPECT_EQ(gd().ty, c.ty);
    }
}

TEST_F(Plot_JumboTest, WithoutItsJackpotTheTuningStillSendsTheAct) {
    plot->jackpotModule = nullptr;
    sd->bonusExternalString = kBonus;
    Tune();
    EXPECT_EQ(events, std::vector<std::string>{"act:16004:0"});
}

TEST_F(Plot_JumboTest, TheFreeSpinRequestSendsItsAct) {
    events.clear();
    plot->SetFreeSpinData();
    EXPECT_EQ(events, std::vector<std::string>{"act:3040:" + std::to_string(gd().ty)});
}

TEST_F(Plot_JumboTest, ADestroyedPlotHearsNoMore) {
    e.Destroy(plot->gameObject());
    e.RunFrames(1);
    Tune();
    EXPECT_EQ(Heard("ImportFirst"), 0);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
