#include "stage_v1/plots/stage1800/Plot1800.h"

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/ui/Text.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = Plot_Common::Json;

constexpr const char* kNext = R"({"name": "Next", "defaultState": "idle",
  "parameters": [{"name": "next", "type": "trigger"}, {"name": "level", "type": "int"}],
  "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "shot", "length": 0.5}],
  "transitions": [{"from": "idle", "to": "shot", "conditions": [{"parameter": "next", "mode": "trigger"}]}]})";
constexpr const char* kNobel = R"({"name": "Nobel", "defaultState": "walk",
  "states": [{"name": "walk", "length": 1, "loop": true}, {"name": "die", "length": 10}]})";

engine::Animator* Animator(const char* json, const std::string& name) {
    auto parsed = engine::AnimatorController::Parse(json, name);
    EXPECT_TRUE(parsed.controller) << parsed.error;
    engine::Animator* a = engine::GameObject::Create(name)->AddComponent<engine::Animator>();
    a->SetController(parsed.controller);
    return a;
}

// A noble stage: row 0 finds the noble symbols 2, 3 and 4 on the lines and leaves the rest to the script;
// row 1 fills a gauge with symbol 9 (two to the full) and completes through the script, a letter a time.
// The area runs from -1 to 1; the pool "nobelPool" holds nobel1 to nobel3, each with an animator.
class Plot1800Test : public PlotHubFixture {
protected:
    Plot1800Test() {
        engine::RegisterAnimatorComponent();
        sd->allPlayLineData = {0, 1, 2};
        pool = engine::GameObject::Create("nobelPool")->AddComponent<engine::SpawnPool>();
        const Json nobel = {{"components", {{{"type", "Animator"}}}}};
        for (const char* name : {"nobel1", "nobel2", "nobel3"}) EXPECT_TRUE(pool->AddTemplate(name, nobel));
    }

    Plot1800* Build() {
        engine::GameObject* go = engine::GameObject::Create("Plot");
        go->SetActive(false);
        plot = go->AddComponent<Plot_Common>();
        PlotData hit;
        hit.plotCheck = EnumPlotCheck::Hit;
        hit.collectSymbolId = {2, 3, 4};
        hit.plotAction = EnumPlotAction::Etc;
        hit.mc1 = true;
        plot->plotData.push_back(hit);
        PlotData gauge;
        gauge.plotCheck = EnumPlotCheck::Collect;
        gauge.collectSymbolId = {9};
        gauge.plotAction = EnumPlotAction::Gauge;
        engine::SpriteRenderer* bar = engine::GameObject::Create("gauge")->AddComponent<engine::SpriteRenderer>();
        engine::Sprite sprite;
        sprite.name = "bar";
        sprite.rect = {0, 0, 100, 50};
        sprite.pixelsPerUnit = 100;
        bar->SetSprite(sprite);
        gauge.gauge = bar;
        gauge.gaugeDirection = PlotData::EnumDirection::Right;
        gauge.collectMax = 2;
        gauge.plotCondition = EnumPlotCondition::GaugeMax;
        gauge.plotComplete = EnumPlotComplete::Restart;
        gauge.mc1 = true;
        plot->plotData.push_back(gauge);
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* l = engine::GameObject::Create("letter" + std::to_string(i));
            l->SetActive(false);
            plot->bonusLetters.push_back(l);
        }
        s = go->AddComponent<Plot1800>();
        s->parent = engine::GameObject::Create("area");
        s->cointext = engine::GameObject::Create("coins")->AddComponent<engine::Text>();
        s->bow = Animator(kNext, "bow");
        for (int i = 0; i < 3; ++i) s->trees.push_back(Animator(kNext, "tree" + std::to_string(i)));
        go->SetActive(true);
        e.RunFrames(1);
        return s.get();
    }
    // The reels' last result: these symbols lead lines 0 (middle row), 1 (top) and 2 (bottom).
    void Lines(int middle, int top, int bottom) {
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{9, 9, 9});
        sd->pLastResultSymbol[0] = {top, middle, bottom};
        sd->pLastResultSymbol[1] = {5, 5, 5};
    }
    void Spin(int gaugeSymbols = 0) {
        auto& list = sd->resultCollectSlots[9];
        list.clear();
        for (int i = 0; i < gaugeSymbols; ++i)
            list.emplace_back(engine::GameObject::Create("cell")->AddComponent<FakeBonusGame>());
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    }
    [[nodiscard]] std::vector<int> Kinds() const {
        std::vector<int> k;
        for (const auto* n : s->nobels) k.push_back(n->id);
        return k;
    }
    [[nodiscard]] float X(std::size_t i) const { return s->nobels[i]->nobeltrans->transform()->localPosition().x; }

    engine::Ref<engine::SpawnPool> pool;
    engine::Ref<Plot_Common> plot;
    engine::Ref<Plot1800> s;
};

TEST_F(Plot1800Test, EachNobleSymbolOnTheLinesSendsOneNobleOfItsKind) {
    Build();
    EXPECT_EQ(plot->plotData[0].selPer, (std::vector<float>{0.5f, 0.3f, 0.2f, 0.1f, 0.1f}));
    EXPECT_TRUE(s->IsInitState());
    Lines(2, 1, 2); // the top line's wild hands it on to reel 1's 5: no noble there
    sd->pLastResultSymbol[1][0] = 3;
    Spin();
    EXPECT_EQ(Kinds(), (std::vector<int>{0, 1})) << "symbol 2 twice, one noble; the wild line's 3";
    EXPECT_EQ(s->nobels[0]->coin, 300);
    EXPECT_EQ(s->nobels[1]->coin, 200);
    EXPECT_EQ(s->nobels[1]->time, 60);
    EXPECT_EQ(s->nobelPool.size(), 18u);
    EXPECT_EQ(s->nobels[0]->nobeltrans->transform()->parent(), s->parent->transform());
    EXPECT_TRUE(s->nobels[0]->nobeltrans->activeSelf());
    EXPECT_FALSE(s->IsInitState());
    // They walk left at a unit a second, turn at the area's edge and walk right.
    e.RunFor(0.5);
    EXPECT_NEAR(X(0), -0.5f, 0.05f);
    e.RunFor(1.0);
    EXPECT_NEAR(X(0), -0.5f, 0.08f) << "back from the edge";
    e.RunFor(1.0);
    EXPECT_NEAR(X(0), 0.5f, 0.08f);
}

// A noble's time up, it hurries off to the left and goes back to the pool, its record to the spares;
// more nobles than spares get records of their own, which join the spares when they are done.
TEST_F(Plot1800Test, NoblesLeaveWhenTheirTimeIsUpAndTheirRecordsComeBack) {
    Build();
    s->maxtime = {2, 2, 2};
    Lines(2, 3, 4);
    for (int spin = 0; spin < 7; ++spin) Spin();
    EXPECT_EQ(s->nobels.size(), 21u);
    EXPECT_TRUE(s->nobelPool.empty());
    EXPECT_EQ(pool->SpawnedCount(), 21);
    e.RunFor(1.9);
    ASSERT_EQ(s->nobels.size(), 21u) << "still walking";
    EXPECT_GT(X(0), -0.2f);
    e.RunFor(1);
    EXPECT_TRUE(s->nobels.empty());
    EXPECT_EQ(s->nobelPool.size(), 21u);
    EXPECT_EQ(pool->SpawnedCount(), 0);
}

// A stage left while nobles walk comes back with them where they stood, each with its full time again.
TEST_F(Plot1800Test, WalkingNoblesAreSavedAndComeBackWhereTheyStood) {
    Build();
    Lines(2, 4, 4);
    Spin();
    e.RunFor(0.5);
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const Json saved = Lib::JsonText::Parse(sd->plotString)["custom"];
    ASSERT_EQ(saved["nobels"].size(), 2u) << saved.dump();
    EXPECT_EQ(saved["nobels"][0]["index"], 0);
    EXPECT_EQ(saved["nobels"][1]["index"], 2);
    EXPECT_EQ(saved["nobels"][1]["coin"], 100);
    EXPECT_EQ(saved["nobels"][1]["time"], 60);
    const float x = saved["nobels"][0]["pos"]["x"].get<float>();
    EXPECT_NEAR(x, -0.5f, 0.05f);

    const std::string text = sd->plotString;
    e.Destroy(plot->gameObject());
    e.RunFrames(1);
    pool->DespawnAll();
    Build();
    sd->plotString = text;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_EQ(Kinds(), (std::vector<int>{0, 2}));
    EXPECT_EQ(s->nobels[1]->coin, 100);
    EXPECT_EQ(X(0), x);
    e.RunFor(0.25);
    EXPECT_NEAR(X(0), x - 0.25f, 0.05f) << "walking on";

    // A saved noble of no kind is left out; the others come.
    s->Import(Lib::JsonText::Parse(R"({"nobels":[{"index":5,"coin":1,"time":1},{"index":1,"coin":7,"time":9}]})"));
    EXPECT_EQ(Kinds(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(s->nobels[2]->coin, 7);
}

// The row completes: the bow fires for the next level, that level's tree moves on, the letter lights, the
// walking nobles die and their coins count up on the label; a second completion while the first nobles
// are still dying leaves them to go back to the pool.
TEST_F(Plot1800Test, ACompletionKillsTheWalkersAndCountsTheirCoins) {
    Build();
    plot->bonusLevel = 1;
    plot->bonusLetters[0]->SetActive(true);
    Lines(2, 3, 9);
    Spin();
    for (auto* n : s->nobels) {
        auto parsed = engine::AnimatorController::Parse(kNobel, "nobel");
        n->anim->SetController(parsed.controller);
    }
    Lines(9, 9, 9);
    Spin(2);
    e.RunFor(2.2);
    ASSERT_EQ(plot->isRestart, true) << "the gauge is full";
    EXPECT_EQ(s->bow->GetInteger("level"), 2);
    EXPECT_EQ(s->bow->GetCurrentAnimatorStateInfo(0).name, "shot");
    EXPECT_EQ(s->trees[1]->GetCurrentAnimatorStateInfo(0).name, "idle") << "the bow first";
    ASSERT_EQ(s->nobels.size(), 2u);
    const std::vector<engine::Ref<engine::Animator>> dying{s->nobels[0]->anim, s->nobels[1]->anim};
    e.RunFor(1.0);
    for (const auto& a : dying) EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "die");
    EXPECT_EQ(s->trees[1]->GetCurrentAnimatorStateInfo(0).name, "shot");
    EXPECT_EQ(s->trees[0]->GetCurrentAnimatorStateInfo(0).name, "idle");
    EXPECT_EQ(plot->bonusLevel, 2);
    EXPECT_TRUE(plot->bonusLetters[1]->activeSelf());
    EXPECT_TRUE(s->nobels.empty());
    EXPECT_EQ(s->savedCoins, 500);
    EXPECT_FALSE(plot->isRestart) << "the letter's routine put the row back";
    e.RunFor(1.2);
    EXPECT_EQ(s->cointext->text(), "500");
    EXPECT_EQ(pool->SpawnedCount(), 2) << "still dying";

    // The next completion comes while the first two still die: they still go back to the pool.
    Lines(4, 9, 9);
    Spin(2);
    EXPECT_EQ(Kinds(), (std::vector<int>{2}));
    e.RunFor(3.5);
    EXPECT_EQ(plot->bonusLevel, 0) << "the third letter: the full set cleared";
    EXPECT_EQ(s->savedCoins, 600);
    e.RunFor(10);
    EXPECT_EQ(s->cointext->text(), "600");
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_EQ(s->nobelPool.size(), 20u);
    EXPECT_TRUE(s->nobels.empty());
}

// A completion with nobody walking adds nothing and still fires the bow and the level's tree.
TEST_F(Plot1800Test, ACompletionWithNoNoblesStillFiresTheBowAndTree) {
    Build();
    Lines(9, 9, 9);
    Spin(2);
    e.RunFor(3.5);
    EXPECT_EQ(s->bow->GetInteger("level"), 1);
    EXPECT_EQ(s->trees[0]->GetCurrentAnimatorStateInfo(0).name, "shot");
    EXPECT_EQ(s->savedCoins, 0);
    EXPECT_EQ(plot->bonusLevel, 1);
}

// The older walk, which the plot does not launch: one-unit legs right and left at a unit a second for the
// noble's time, then the same hurried exit and the record back with the spares.
TEST_F(Plot1800Test, TheOlderWalkSwaysInUnitLegsAndThenLeaves) {
    Build();
    Lines(2, 9, 9);
    s->maxtime = {3, 3, 3};
    Spin();
    ASSERT_EQ(s->nobels.size(), 1u);
    Plot1800::Nobel* n = s->nobels[0];
    s->StopCoroutine(n->walk);
    n->walk = s->StartCoroutine(s->MoveNobel_old(n));
    e.RunFor(0.5);
    EXPECT_NEAR(X(0), 0.5f, 0.05f) << "right first";
    e.RunFor(1.0);
    EXPECT_NEAR(X(0), 0.5f, 0.08f) << "back on the second leg";
    e.RunFor(2.5);
    EXPECT_TRUE(s->nobels.empty());
    EXPECT_EQ(s->nobelPool.size(), 20u);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
