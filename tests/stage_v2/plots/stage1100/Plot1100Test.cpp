#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/presentation/SpawnPool.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "shared_ui/widgets/WidgetComponents.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage1100/Plot1100.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;

// Stage 1100's plot on the plot fixture's stage: row 0 collects the pet symbols 2-4 and the want symbols
// 5-8 on the played lines, its gauge (the script's gauge bar) grows upwards, and its completion (the
// full gauge) runs the script's pet completion; a pool "plot" holds the pet templates Pet0 to Pet2.
class PetPlotFixture : public PlotFixture {
protected:
    PetPlotFixture() {
        sd->nStep = -1;
        sd->bigSelPer = {0.5f, 0.5f};
        sd->allPlayLineData = {0, 1, 2};
        sd->loadCompleted = true;
        engine::RegisterAnimatorComponent();
        Lib::RegisterAnimationEvent(engine::ComponentRegistry::Global());
        pool = engine::GameObject::Create("plot")->AddComponent<engine::SpawnPool>();
        const Json pet = {{"components", {{{"type", "Animator"}}, {{"type", "AnimationEvent"}}}}};
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(pool->AddTemplate("Pet" + std::to_string(k), pet));
        Hear(EnumEvent::EvMs_Plot1, "mission1");
        Hear(EnumEvent::Ev_SaveStateLocal, "save");
    }

    // The row and the script on `obj` (the fixture's plot object unless another is given).
    Plot1100* Build(engine::GameObject* obj = nullptr, const std::string& tuning = {}) {
        if (!obj) obj = plotObject;
        engine::Ref<Plot_Common> common = obj == plotObject
                                              ? plot
                                              : engine::Ref<Plot_Common>(obj->GetComponent<Plot_Common>());
        PlotData row;
        row.plotCheck = EnumPlotCheck::Request;
        row.collectSymbolId = {2, 3, 4, 5, 6, 7, 8};
        row.plotAction = EnumPlotAction::GaugeEx;
        row.gauge = GaugeBar(100);
        row.gauge->SetSize({1, 0});
        row.gaugeDirection = Dir::Up;
        row.plotCondition = EnumPlotCondition::GaugeMax;
        row.plotComplete = EnumPlotComplete::Etc;
        row.mc1 = true;
        row.targetBonusGame = Game("petGame");
        common->plotData = {row};
        Plot1100* s = obj->AddComponent<Plot1100>();
        s->gaugeBar = common->plotData[0].gauge;
        auto child = [&](const std::string& name) { return engine::GameObject::Create(name, obj); };
        s->cushion = child("cushion")->AddComponent<engine::Animator>();
        s->mentAni = child("ment")->AddComponent<engine::Animator>();
        s->brushAni = child("brush");
        s->bubble = child("bubble")->AddComponent<engine::Animator>();
        s->wantBubble = child("speech")->AddComponent<engine::SpriteRenderer>();
        s->gaugePetAni = child("pets")->AddComponent<engine::Animator>();
        s->petParent = child("pet");
        s->despawnParent = child("parked");
        sd->plotExternalString = tuning;
        obj->SetActive(true);
        e.RunFrames(1);
        common->EvPl_ExternalData();
        return s;
    }

    // One spin whose middle line starts with `symbol` (9 elsewhere).
    void Spin(int symbol) {
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{9, 9, 9});
        sd->pLastResultSymbol[0][1] = symbol;
        PlotSpin();
    }
    // The pet's action animation ended (its clip fires the relay's animator event).
    void ActionEnds(Plot1100* s) {
        ASSERT_TRUE(s->petAni);
        auto* relay = s->petAni->gameObject()->GetComponent<Lib::AnimationEvent>();
        ASSERT_NE(relay, nullptr);
        relay->PlayEventAniParam();
    }
    void WaitWant(Plot1100* s) {
        ASSERT_TRUE(e.RunUntil([&] { return s->currentWant >= 0; }, 2000));
    }
    // Meets the shown want and lets the gauge and the pet's action finish.
    void MeetWant(Plot1100* s) {
        WaitWant(s);
        Spin(s->currentWant + 5);
        e.RunFor(0.7);
        ActionEnds(s);
    }

    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    engine::Ref<engine::SpawnPool> pool;
};

using Plot1100Test = PetPlotFixture;

TEST_F(Plot1100Test, EveryBuiltInLevelSumsToItsNeedsAndNoFirstLevelAsksToEat) {
    const auto t = Plot1100::BuiltInNeeds();
    ASSERT_EQ(t.size(), 3u);
    for (const auto& pet : t) {
        const std::vector<int> sums{9, 11, 13, 15};
        for (std::size_t l = 0; l < 4; ++l) EXPECT_EQ(std::accumulate(pet[l].begin(), pet[l].end(), 0), sums[l]) << l;
        EXPECT_EQ(pet[0][1], 0);
    }
}

TEST_F(Plot1100Test, APetSymbolBringsThePetAndTheSameSpinsWantsAreIgnored) {
    Plot1100* s = Build();
    // A pet symbol on the middle line, a want symbol on the top line.
    sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{9, 9, 9});
    sd->pLastResultSymbol[0][1] = 3;
    sd->pLastResultSymbol[0][0] = 5;
    PlotSpin();
    EXPECT_EQ(s->currentPet, 1);
    EXPECT_EQ(s->petHits, std::vector<int>{3});
    EXPECT_EQ(s->wantHits, std::vector<int>{5});
    EXPECT_EQ(s->currentLevelMaxCount, 9);
    // Pet kind 1's first level: brush 2, eat 0, sleep 3, music 4.
    EXPECT_EQ(s->currentNeeds, (std::vector<int>{0, 0, 2, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(s->currentLevelCount, 0);
    EXPECT_EQ(pool->SpawnedCount("Pet1"), 1);
    EXPECT_EQ(Count("save"), 1);
    WaitWant(s);
    EXPECT_EQ(s->currentNeeds.size(), 8u);
}

TEST_F(Plot1100Test, AWantSymbolThatIsNotTheShownWantDoesNothing) {
    Plot1100* s = Build();
    Spin(2);
    WaitWant(s);
    const int want = s->currentWant;
    Spin((want + 1) % 4 + 5);
    EXPECT_EQ(s->currentWant, want);
    EXPECT_EQ(s->currentLevelCount, 0);
    Spin(want + 5);
    EXPECT_EQ(s->currentWant, -1);
    EXPECT_EQ(s->currentLevelCount, 1);
}

TEST_F(Plot1100Test, APetGrowsThroughItsFourLevelsIntoTheCollection) {
    Plot1100* s = Build();
    Spin(4);
    ASSERT_EQ(s->currentPet, 2);
    const float h = Plot1100::gaugeLevelHeight;
    const std::vector<int> needs{9, 11, 13, 15};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(s->growthLevel, level);
        EXPECT_EQ(s->currentLevelMaxCount, needs[static_cast<std::size_t>(level)]);
        for (int n = 0; n < needs[static_cast<std::size_t>(level)] - 1; ++n) MeetWant(s);
        EXPECT_NEAR(s->GaugeHeight(),
                    h * (static_cast<float>(level) + static_cast<float>(needs[static_cast<std::size_t>(level)] - 1) /
                                                         static_cast<float>(needs[static_cast<std::size_t>(level)])),
                    1e-4f);
        if (level < 3) {
            MeetWant(s);
            EXPECT_NEAR(s->GaugeHeight(), h * static_cast<float>(level + 1), 1e-5f);
            EXPECT_EQ(s->currentLevelCount, 0);
            ActionEnds(s); // the growth animation ends: the next level's first want follows
        }
    }
    // The last want of the fourth level: the gauge is full, exactly.
    WaitWant(s);
    Spin(s->currentWant + 5);
    EXPECT_TRUE(s->finishing);
    EXPECT_EQ(s->growthIdx, 3);
    EXPECT_EQ(s->collectedPet, std::vector<int>{2});
    // A spin while the pet finishes does nothing.
    Spin(2);
    EXPECT_EQ(s->currentPet, 2);
    e.RunFor(0.7);
    EXPECT_EQ(Count("mission1"), 1);
    EXPECT_GE(s->GaugeHeight(), Plot1100::gaugeMaxHeight);
    EXPECT_FLOAT_EQ(s->GaugeHeight(), 2.74f);
    acts.clear();
    ActionEnds(s);
    ASSERT_TRUE(e.RunUntil([&] { return !s->finishing; }, 2000));
    EXPECT_EQ(s->currentPet, -1);
    EXPECT_EQ(s->growthLevel, 0);
    EXPECT_EQ(s->bonusCount, 1);
    EXPECT_FALSE(RowAt(0).isBonus);
    e.RunFor(1.1);
    EXPECT_EQ(acts, std::vector<int>{Lib::kActBigBonusSelect});
    EXPECT_FLOAT_EQ(s->GaugeHeight(), 0.0f);
}

// Above the first level the brush is a scene object of its own, not the pet's animation: its clip's end
// reaches the plot by name, with no animator, and the pet goes on to its next want.
TEST_F(Plot1100Test, TheBrushObjectsEndCalledByNameBringsTheNextWant) {
    RegisterPlot1100(engine::ComponentRegistry::Global());
    Plot1100* s = Build();
    Spin(3);
    WaitWant(s);
    s->growthLevel = 1;
    s->SetPetWantsTable(1);
    s->currentWant = 0;
    Spin(5);
    ASSERT_EQ(s->currentWant, -1);
    ASSERT_TRUE(s->brushAni->activeSelf()) << "above level 0 the brush object shows";
    const std::size_t left = s->currentNeeds.size();
    e.RunFor(0.7);
    ASSERT_TRUE(s->InvokeMethod("PetActionCompleted"));
    EXPECT_FALSE(s->brushAni->activeSelf());
    WaitWant(s);
    EXPECT_EQ(s->currentNeeds.size(), left - 1);
}

TEST_F(Plot1100Test, TheFifthPetMarksTheBonusWithTheBigPickShares) {
    Plot1100* s = Build();
    s->collectedPet = {0, 1, 2, 0};
    s->bonusCount = 4;
    Spin(2);
    s->growthLevel = 3;
    s->SetPetWantsTable(3);
    s->currentLevelCount = s->currentLevelMaxCount - 1;
    s->currentNeeds = {0};
    WaitWant(s);
    Spin(5);
    e.RunFor(0.7);
    ActionEnds(s);
    ASSERT_TRUE(e.RunUntil([&] { return !s->finishing; }, 2000));
    EXPECT_EQ(s->bonusCount, 5);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_EQ(RowAt(0).selPer, sd->bigSelPer);
    ASSERT_GE(acts.size(), 1u);
    EXPECT_EQ(acts.front(), Lib::kActSpinBatch);
}

// ----- Forcing -----

struct ForceCase {
    int checkCount, total, pet, want, expected, countAfter;
};

TEST_F(Plot1100Test, ForcingFollowsTheCountThenTheShownWantOrAPet) {
    Plot1100* s = Build();
    const ForceCase cases[] = {
        {1, 2, -1, -1, -1, 1}, // not yet due
        {2, 2, 0, 3, 8, 0},    // the shown want's symbol
        {5, 2, 1, -1, -1, 0},  // a pet without a want: nothing, yet the count restarts
        {0, 0, 0, 0, 5, 0},    // a count of 0 forces on every draw
    };
    for (const ForceCase& c : cases) {
        s->checkCount = c.checkCount;
        s->totalCheckCount = c.total;
        s->currentPet = c.pet;
        s->currentWant = c.want;
        EXPECT_EQ(s->ForceCheck(), c.expected) << c.checkCount << "/" << c.total;
        EXPECT_EQ(s->checkCount, c.countAfter);
    }
    // No pet: a pet symbol, and the engine's generator is left as it was.
    s->currentPet = s->currentWant = -1;
    s->checkCount = 3;
    const auto before = e.random().GetState();
    const int symbol = s->ForceCheck();
    EXPECT_GE(symbol, 2);
    EXPECT_LE(symbol, 4);
    EXPECT_EQ(e.random().GetState(), before);
}

TEST_F(Plot1100Test, TheInitMessageHandsTheGeneratorTheForcingHook) {
    Tarvo::StageScene_v2::RegisterStageV2Components();
    Plot1100* s = Build();
    sd->gen = std::make_unique<Gen_Std>(*sd);
    plotObject->SendMessage("Init");
    auto* gen = dynamic_cast<Gen_Std*>(sd->gen.get());
    ASSERT_NE(gen, nullptr);
    ASSERT_TRUE(gen->ForceCheck);
    s->currentPet = 0;
    s->currentWant = 2;
    s->checkCount = s->totalCheckCount = 4;
    EXPECT_EQ(gen->ForceCheck(), 7);
    EXPECT_EQ(s->checkCount, 0);
    sd->gen.reset();
}

// ----- Tuning -----

TEST_F(Plot1100Test, TheTuningsWantTableAndMaxBBSpinSetTheForcingCadence) {
    // Every need 2 (32 for pet 0), then 480 / (5 * 32) = 3.
    Json want = Json::object();
    want["v"] = {3, 4, 4};
    want["a"] = Json::array();
    for (int p = 0; p < 3; ++p) {
        Json pet = Json::array();
        for (int l = 0; l < 4; ++l) pet.push_back({2, 2, 2, 2});
        want["a"].push_back(pet);
    }
    Json doc = Json::object();
    doc["want"] = want;
    doc["maxBBSpin"] = 480;
    Plot1100* s = Build(nullptr, doc.dump());
    EXPECT_EQ(s->totalCheckCount, 3);
    EXPECT_EQ(s->petNeeds[1][2], (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(s->petNeedsNormal, s->petNeeds);
    EXPECT_FLOAT_EQ(RowAt(0).gaugeMax, 2.74f);
}

TEST_F(Plot1100Test, AnInvalidWantTableKeepsTheBuiltInOneThroughAReset) {
    // Sizes that do not match the array: refused, the built-in table stays (48 needs for pet 0).
    Plot1100* s = Build(nullptr, R"({"want": {"v": [3, 4, 4], "a": [[1, 2]]}, "maxBBSpin": 480})");
    EXPECT_EQ(s->petNeedsNormal, Plot1100::BuiltInNeeds());
    EXPECT_EQ(s->totalCheckCount, 2);
    EXPECT_TRUE(s->ResetPlot());
    Spin(2);
    EXPECT_EQ(s->currentLevelMaxCount, 9);
}

TEST_F(Plot1100Test, AMaxBBSpinWithoutAWantTableDividesByZeroIntoZero) {
    Plot1100* s = Build(nullptr, R"({"maxBBSpin": 480})");
    EXPECT_EQ(s->totalCheckCount, 0);
}

// ----- Acts and free spins -----

TEST_F(Plot1100Test, ThePlotCounterCountsPetsUpToFive) {
    const std::vector<int> expected{0, 10000, 11000, 11100, 11110, 11111, 11111};
    for (int n = 0; n < 7; ++n) EXPECT_EQ(Plot1100::PlotCounterValue(n), expected[static_cast<std::size_t>(n)]) << n;
}

TEST_F(Plot1100Test, PetCompleteSendsThePlotCounterOfTheCollectedPets) {
    Plot1100* s = Build();
    s->collectedPet = {2, 2, 0};
    acts.clear();
    s->PetComplete();
    e.RunFrames(1);
    ASSERT_FALSE(acts.empty());
    EXPECT_EQ(acts.front(), Lib::kActPlotCounter);
    EXPECT_EQ(gd().stepA, 11100);
}

TEST_F(Plot1100Test, TheFreeSpinEndMultipliesTheTotalAndSetsTheMultiplierBack) {
    Plot1100* s = Build();
    s->fsResultMoney = engine::GameObject::Create("money")->AddComponent<engine::Text>();
    s->fsResultMultiText = engine::GameObject::Create("multi")->AddComponent<engine::Text>();
    sd->fsTotalMoney = 1001;
    sd->multiplier = 2.5f;
    EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
    EXPECT_EQ(sd->fsTotalMoney, 2502); // 2502.5 truncated
    EXPECT_EQ(s->fsoldmoney, 1001);
    EXPECT_FLOAT_EQ(sd->multiplier, 1.0f);
    EXPECT_EQ(s->fsResultMultiText->text(), "x2.5");
    EXPECT_EQ(s->fsResultMoney->text(), "1,001");
    EXPECT_EQ(Lib::AnimationEvent::param(), 1);
    // The next run's end multiplies by 1.
    sd->fsTotalMoney = 300;
    EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
    EXPECT_EQ(sd->fsTotalMoney, 300);
}

// The multiplied total is whole coins cut down, exact past the 2^24 a float holds, and never wraps.
TEST_F(Plot1100Test, TheMultipliedTotalIsTruncatedExactlyAndShownInItsFormula) {
    struct Case {
        int total;
        float m;
        int expected;
        const char* formula;
    };
    const Case cases[] = {
        {1001, 2.5f, 2502, "1,001X2.5=2,502 c"},
        {7, 1.6f, 11, "7X1.6=11 c"},
        {16777217, 1.0f, 16777217, "16,777,217X1.0=16,777,217 c"},
        {20000001, 3.0f, 60000003, "20,000,001X3.0=60,000,003 c"},
        {0, 3.0f, 0, "0X3.0=0 c"},
        {1000000000, 3.0f, INT32_MAX, "1,000,000,000X3.0=2,147,483,647 c"},
    };
    Plot1100* s = Build();
    s->fsResultFormulaText = engine::GameObject::Create("formula")->AddComponent<engine::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        sd->fsTotalMoney = c.total;
        sd->multiplier = c.m;
        s->fsResultFormulaText->SetText("");
        EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
        EXPECT_EQ(sd->fsTotalMoney, c.expected);
        EXPECT_EQ(s->fsResultFormulaText->text(), c.formula);
        EXPECT_FLOAT_EQ(sd->multiplier, 1.0f);
    }
}

// ----- Save and restore -----

TEST_F(Plot1100Test, ARestoreWithAShownWantCountsTheLevelOneLower) {
    Plot1100* s = Build();
    Spin(2);
    MeetWant(s);
    MeetWant(s);
    WaitWant(s);
    const int want = s->currentWant;
    const std::vector<int> bag = s->currentNeeds;
    ASSERT_EQ(bag.size(), 6u);
    s->collectedPet = {1};
    s->bonusCount = 1;
    plot->Ev_ExportPlot();
    const Json saved = Lib::JsonText::Parse(sd->plotString);
    EXPECT_EQ(saved["custom"]["currentWant"], want);
    EXPECT_EQ(saved["custom"]["currentLevelCount"], 2);

    engine::GameObject* again = engine::GameObject::Create("Plot2");
    again->SetActive(false);
    engine::Ref<Plot_Common> common2 = again->AddComponent<Plot_Common>();
    Plot1100* s2 = Build(again);
    common2->Ev_ImportPlot();
    e.RunFrames(3);
    EXPECT_EQ(s2->currentPet, 0);
    EXPECT_EQ(s2->currentWant, want);
    EXPECT_EQ(s2->currentNeeds, bag);
    EXPECT_EQ(s2->collectedPet, std::vector<int>{1});
    EXPECT_EQ(s2->currentLevelMaxCount, 9);
    // 9 - 6 left in the bag - 1 shown.
    EXPECT_EQ(s2->currentLevelCount, 2);
    EXPECT_NEAR(s2->GaugeHeight(), Plot1100::gaugeLevelHeight * 2.0f / 9.0f, 1e-5f);
    EXPECT_EQ(pool->SpawnedCount("Pet0"), 2);
    EXPECT_EQ(pool->SpawnedCount("Pet1"), 1);
    // The restored pet goes on: its shown want is met from the restored state.
    Spin(want + 5);
    EXPECT_EQ(s2->currentLevelCount, 3);
}

TEST_F(Plot1100Test, ARestoreWithFivePetsShowsTheChoicesWithoutRespawning) {
    Plot1100* s = Build();
    s->bonusSelects.resize(5);
    for (auto& slot : s->bonusSelects)
        for (int k = 0; k < 3; ++k) slot.emplace_back(engine::GameObject::Create("choice"));
    Json custom = {{"collectedPet", {2, 1, 0, 2, 1}}, {"currentPet", -1},  {"growthLevel", 0},
                   {"currentLevelCount", 0},          {"currentWant", -1}, {"currentNeeds", Json::array()}};
    s->Import(custom);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_EQ(RowAt(0).selPer, sd->bigSelPer);
    EXPECT_TRUE(s->bonusSelects[0][2]->activeSelf());
    EXPECT_FALSE(s->bonusSelects[0][0]->activeSelf());
    EXPECT_TRUE(s->bonusSelects[4][1]->activeSelf());
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_FALSE(s->IsInitState());
}

TEST_F(Plot1100Test, TheExportOfAFinishingPetSavesTheMachineEmpty) {
    Plot1100* s = Build();
    s->currentPet = 1;
    s->growthLevel = 4;
    s->currentWant = 2;
    s->currentLevelCount = 3;
    s->finishing = true;
    const Json j = s->Export();
    EXPECT_EQ(j["currentPet"], -1);
    EXPECT_EQ(j["growthLevel"], 0);
    EXPECT_EQ(j["currentLevelCount"], 0);
    EXPECT_EQ(j["currentWant"], -1);
}

TEST_F(Plot1100Test, TheResetClearsTheCollectionAndParksThePets) {
    Plot1100* s = Build();
    Spin(3);
    s->collectedPet = {0, 1};
    s->bonusCount = 2;
    sd->nStep = 1;
    sd->stageClassLevel = 0;
    s->petNeeds = {};
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_TRUE(s->collectedPet.empty());
    EXPECT_EQ(s->bonusCount, 0);
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(s->petNeeds, s->petNeedsNormal);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
