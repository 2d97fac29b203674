#include "stage_v1/plots/stage800/Plot800.h"

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/ui/Text.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = Plot_Common::Json;

constexpr const char* kRock = R"({"name": "Rock", "defaultState": "idle",
  "parameters": [{"name": "move", "type": "bool"}],
  "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "move", "length": 1}]})";
constexpr const char* kCharacter = R"({"name": "Who", "defaultState": "idle",
  "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "sesame", "length": 2}]})";

// A rock stage: row 0 ("ali", symbol 7, four symbols a track) pushes its rock from 0 down to -4, row 1
// (symbol 8, three symbols) pushes the other from 0 up to 3; three sesame marks; each row a pick game.
class Plot800Test : public PlotHubFixture {
protected:
    Plot800Test() { Hear(EnumEvent::Ev_StartBonus, "startBonus"); }

    static engine::Animator* Animator(const char* json, const std::string& name) {
        auto parsed = engine::AnimatorController::Parse(json, name);
        EXPECT_TRUE(parsed.controller) << parsed.error;
        engine::Animator* a = engine::GameObject::Create(name)->AddComponent<engine::Animator>();
        a->SetController(parsed.controller);
        return a;
    }
    PlotData Row(const std::string& marker, int id, int max) {
        PlotData r;
        r.plotCheck = EnumPlotCheck::Collect;
        r.collectSymbolId = {id};
        r.plotAction = EnumPlotAction::Move;
        r.ma1 = true;
        engine::GameObject* m = engine::GameObject::Create(marker);
        r.moveObject = m->AddComponent<engine::SpriteRenderer>();
        r.moveDirection = PlotData::EnumDirection::Right;
        r.gaugeDirection = PlotData::EnumDirection::Right;
        r.startPos = 0;
        r.endPos = 0.1f * static_cast<float>(max);
        r.collectMax = max;
        r.plotCondition = EnumPlotCondition::GaugeMax;
        r.plotComplete = EnumPlotComplete::Bonus;
        r.mb1 = true;
        engine::GameObject* g = engine::GameObject::Create(marker + "Game");
        g->SetActive(false);
        r.targetBonusGame = g->AddComponent<Bonus::BonusGame>();
        return r;
    }
    // Builds the plot (a second call builds the stage entered again) and brings it up.
    Plot800* Build() {
        engine::GameObject* go = engine::GameObject::Create("Plot");
        go->SetActive(false);
        plot = go->AddComponent<Plot_Common>();
        plot->plotData.push_back(Row("ali", 7, 4));
        plot->plotData.push_back(Row("kasim", 8, 3));
        rocks = go->AddComponent<Plot800>();
        rocks->aliRock = Animator(kRock, "rock_left")->transform();
        rocks->kasimRock = Animator(kRock, "rock_right")->transform();
        rocks->aliRock->SetLocalPosition({0, 0.5f, 0});
        rocks->kasimRock->SetLocalPosition({0, 0.5f, 0});
        rocks->aliRockEnd = -4;
        rocks->kasimRockEnd = 3;
        rocks->ali = Animator(kCharacter, "aliWho");
        rocks->kasim = Animator(kCharacter, "kasimWho");
        rocks->plotRockAni = Animator(kRock, "plotRock");
        rocks->banditCountText = engine::GameObject::Create("bandits")->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i)
            rocks->sesameCount.push_back(
                engine::GameObject::Create("mark" + std::to_string(i))->AddComponent<engine::SpriteRenderer>());
        go->SetActive(true);
        e.RunFrames(1);
        return rocks.get();
    }
    // One spin's collected symbols.
    void Spin(int alis, int kasims) {
        Fill(7, alis);
        Fill(8, kasims);
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    }
    void Fill(int id, int cells) {
        auto& list = sd->resultCollectSlots[id];
        list.clear();
        for (int i = 0; i < cells; ++i)
            list.emplace_back(engine::GameObject::Create("cell")->AddComponent<FakeBonusGame>());
    }
    [[nodiscard]] float AliX() const { return rocks->aliRock->localPosition().x; }
    [[nodiscard]] float KasimX() const { return rocks->kasimRock->localPosition().x; }
    [[nodiscard]] bool Moving(const engine::Ref<engine::Transform>& rock) const {
        return rock->gameObject()->GetComponent<engine::Animator>()->GetBool("move");
    }
    [[nodiscard]] std::vector<bool> Marks() const {
        std::vector<bool> out;
        for (const auto& m : rocks->sesameCount) out.push_back(m->color().a == 1.0f && m->color().r == 1.0f);
        return out;
    }

    engine::Ref<Plot_Common> plot;
    engine::Ref<Plot800> rocks;
};

TEST_F(Plot800Test, TheScriptGivesEachRowItsPickTableAndItsRockAUnitPerSymbol) {
    Plot800* p = Build();
    EXPECT_EQ(plot->customPlot.get(), p);
    EXPECT_EQ(plot->plotData[0].selPer, (std::vector<float>{0, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}));
    EXPECT_EQ(plot->plotData[1].selPer, (std::vector<float>{0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0}));
    EXPECT_FLOAT_EQ(p->aliMoveUnit, -1.0f);
    EXPECT_FLOAT_EQ(p->kasimMoveUnit, 1.0f);
    EXPECT_EQ(p->banditCountText->text(), "x 0");
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(p->sesameCount[0]->color().a, Lib::GlobalData::darkColor.a);
}

// The rocks slide a symbol's distance a second and stop on their ends; a stage left mid-way comes back with
// its rocks, counts and the sesame game's gold where they were.
TEST_F(Plot800Test, RocksSlideStopOnTheirEndsAndComeBackFromTheSave) {
    Build();
    Spin(3, 1);
    e.RunFor(1.5);
    EXPECT_LT(AliX(), -1.2f);
    EXPECT_GT(AliX(), -1.8f);
    EXPECT_TRUE(Moving(rocks->aliRock));
    e.RunFor(2);
    EXPECT_EQ(AliX(), -3.0f);
    EXPECT_EQ(KasimX(), 1.0f);
    EXPECT_FALSE(Moving(rocks->aliRock));
    EXPECT_FALSE(Moving(rocks->kasimRock));
    EXPECT_EQ(rocks->aliRock->localPosition().y, 0.5f);

    rocks->banditCount = 2;
    rocks->kasimCount = 1;
    rocks->KasimGame()->totalMoney = 1200;
    rocks->alibonus = false;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const Json saved = Lib::JsonText::Parse(sd->plotString);
    EXPECT_EQ(saved["custom"], Lib::JsonText::Parse(R"({"banditcount":2,"sesamecount":1,
        "alirock":{"x":-3.0,"y":0.5,"z":0.0},"kasimrock":{"x":1.0,"y":0.5,"z":0.0},
        "kasimmoney":1200,"alibonus":false})"))
        << saved.dump();

    const std::string text = sd->plotString;
    e.Destroy(plot->gameObject());
    e.RunFrames(1);
    Plot800* again = Build();
    sd->plotString = text;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_EQ(AliX(), -3.0f);
    EXPECT_EQ(KasimX(), 1.0f);
    EXPECT_EQ(again->banditCount, 2);
    EXPECT_EQ(again->AliGame()->gaugeLevel, 2);
    EXPECT_EQ(again->KasimGame()->gaugeLevel, 1);
    EXPECT_EQ(again->KasimGame()->totalMoney, 1200);
    EXPECT_FALSE(again->alibonus);
    EXPECT_EQ(again->banditCountText->text(), "x 2");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(again->IsInitState());

    // More symbols than the track has left: the rocks stop exactly on their ends (the rows' own walks
    // completing here would hand the rocks to a bonus).
    for (PlotData& row : plot->plotData) row.plotComplete = EnumPlotComplete::None;
    Spin(3, 5);
    e.RunFor(6);
    EXPECT_EQ(AliX(), -4.0f);
    EXPECT_EQ(KasimX(), 3.0f);
}

// A row's completed walk starts its bonus through the plot: the rock opens past its end (the slide lets it
// go), the plot's rock animation hides once the character's sesame is over, and after the game the rock
// rolls home and the counts follow the games' gauges.
TEST_F(Plot800Test, ARowsBonusOpensItsRockAndTheResetRollsItHome) {
    Build();
    rocks->alibonus = false;
    Spin(4, 0);
    e.RunFor(4.2);
    ASSERT_TRUE(plot->plotData[0].isBonus) << "the marker reached its end";
    EXPECT_EQ(AliX(), -4.0f);
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFrames(1);
    EXPECT_TRUE(rocks->alibonus);
    EXPECT_EQ(rocks->ali->GetCurrentAnimatorStateInfo(0).name, "sesame");
    EXPECT_EQ(rocks->plotRockAni->GetCurrentAnimatorStateInfo(0).name, "move");
    e.RunFor(1.1);
    EXPECT_EQ(AliX(), -6.0f) << "two past the end";
    EXPECT_FALSE(Moving(rocks->aliRock));
    EXPECT_TRUE(rocks->plotRockAni->gameObject()->activeSelf());
    EXPECT_EQ(Heard("startBonus"), 0);
    e.RunFor(1.2);
    EXPECT_FALSE(rocks->plotRockAni->gameObject()->activeSelf());
    e.RunFrames(3);
    EXPECT_EQ(Heard("startBonus"), 1);

    rocks->AliGame()->gaugeLevel = 3;
    rocks->KasimGame()->gaugeLevel = 2;
    rocks->kasimRock->SetLocalPosition({2, 0.5f, 0});
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_TRUE(rocks->plotRockAni->gameObject()->activeSelf());
    EXPECT_EQ(rocks->banditCount, 3);
    EXPECT_EQ(rocks->kasimCount, 2);
    EXPECT_EQ(rocks->banditCountText->text(), "x 3");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, false}));
    e.RunFor(1.1);
    EXPECT_EQ(AliX(), 0.0f) << "exactly home";
    EXPECT_EQ(KasimX(), 2.0f) << "only the last bonus's rock goes home";
}

TEST_F(Plot800Test, TheSesameMarksLightUpToTheCount) {
    Build();
    const struct {
        int count;
        std::vector<bool> lit;
    } cases[] = {
        {0, {false, false, false}}, {1, {true, false, false}}, {3, {true, true, true}}, {5, {true, true, true}}};
    for (const auto& c : cases) {
        rocks->kasimCount = c.count;
        rocks->SetCounts();
        EXPECT_EQ(Marks(), c.lit) << c.count;
    }
}

// At its start only with both counts and the gold at nothing and both rocks home.
TEST_F(Plot800Test, TheScriptIsAtItsStartOnlyWithNothingCountedAndBothRocksHome) {
    Build();
    const struct {
        int bandits, sesames, gold;
        float aliX, kasimX;
        bool start;
    } cases[] = {{0, 0, 0, 0, 0, true},   {1, 0, 0, 0, 0, false},      {0, 1, 0, 0, 0, false},
                 {0, 0, 1, 0, 0, false},  {0, 0, 0, -0.01f, 0, false}, {0, 0, 0, 0, 0.01f, false},
                 {-1, -1, -5, 0, 0, true}};
    for (const auto& c : cases) {
        rocks->banditCount = c.bandits;
        rocks->kasimCount = c.sesames;
        rocks->KasimGame()->totalMoney = c.gold;
        rocks->aliRock->SetLocalPosition({c.aliX, 0, 0});
        rocks->kasimRock->SetLocalPosition({c.kasimX, 0, 0});
        EXPECT_EQ(rocks->IsInitState(), c.start) << c.bandits << c.sesames << c.gold << c.aliX << c.kasimX;
    }
}

// A saved key of the wrong kind costs only itself; the others come back.
TEST_F(Plot800Test, AWrongSavedKeyKeepsItsValueAndTheOthersAreRead) {
    Build();
    rocks->banditCount = 4;
    rocks->Import(Lib::JsonText::Parse(R"({"banditcount":"many","sesamecount":2,"alirock":{"x":-1,"y":0,"z":0}})"));
    EXPECT_EQ(rocks->banditCount, 4);
    EXPECT_EQ(rocks->kasimCount, 2);
    EXPECT_EQ(AliX(), -1.0f);
    EXPECT_EQ(KasimX(), 0.0f) << "absent: stays";
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
