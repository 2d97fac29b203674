#include "stage_v1/data/StageSceneData.h"

#include <gtest/gtest.h>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageScene {
namespace {

class NewHub : public Lib::testing::GlobalDataFixture {
protected:
    NewHub() {
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        sd = go->AddComponent<StageSceneData>();
    }
    StageSceneData* sd = nullptr;
};

// What a hub holds before any stage info is read.
TEST_F(NewHub, StartsWithTheGamesDefaults) {
    EXPECT_EQ(sd->expandSymbolId, -1);
    EXPECT_EQ(sd->payRate, std::vector<float>{1});
    EXPECT_EQ(sd->spinCounts, std::vector<int>(4, 0));
    EXPECT_EQ(sd->maxSerialNoHit, 5);
    EXPECT_EQ(sd->currentSerialNoHit, 0);
    EXPECT_EQ(sd->forceHitSymbols, std::vector<int>{12});
    EXPECT_EQ(sd->forceFs2HitPer, std::vector<int>{30});
    EXPECT_EQ(sd->forceFs2Max, 2);
    EXPECT_EQ(sd->forceFs2HitPerRange, 10);
    EXPECT_EQ(sd->fsForceHitRange, std::vector<int>{5});
    EXPECT_EQ(sd->fsForceHitCurrent, -1);
    EXPECT_EQ(sd->fsForceHitLine, 2);
    EXPECT_EQ((sd->fsForceHitSymbol), (std::vector<int>{8, 9}));
    EXPECT_EQ(sd->bigStep, 4);
    EXPECT_EQ(sd->nStep, 0);
    EXPECT_EQ(sd->zeroCancelPer, -1.0f);
    EXPECT_EQ(sd->isboost, -1);
    EXPECT_EQ(sd->noLevCnt, 1);
    EXPECT_EQ(sd->boostGenNextCnt, 3);
    EXPECT_EQ(sd->jackpotBase, 1000);
    EXPECT_EQ(sd->fastSymbolInterval, 2);
    EXPECT_TRUE(sd->fastNextSpin);
    EXPECT_TRUE(sd->isBaseHit);
    EXPECT_TRUE(sd->selectEnable);
    EXPECT_EQ(sd->currentSelPer, std::vector<float>(6, 0.2f));
    EXPECT_EQ(sd->nudgingTime, 1.0f);
    EXPECT_EQ(sd->bonusEndWaitTime, 1.0f);
    EXPECT_EQ((std::vector<int>{sd->sCnt, sd->nsCnt, sd->hsCnt, sd->hnsCnt}), (std::vector<int>{100, 30, 100, 30}));
    EXPECT_FALSE(sd->levFirst.has_value());
    EXPECT_FALSE(sd->currentLevel.has_value());
    EXPECT_TRUE(sd->nsudpobj.is_object() && sd->nsudpobj.empty());
    EXPECT_EQ(sd->stageSceneState, Lib::EnumStageSceneState::Es_None);
}

// The free-spin force record's counts and the hub's spins per bet level are one array.
TEST_F(NewHub, SpinCountsAreTheUserStatesCounts) {
    sd->spinCounts[2] = 7;
    EXPECT_EQ(sd->suState.spinCnt[2], 7);
    sd->suState.spinCnt[0] += 3;
    EXPECT_EQ(sd->spinCounts[0], 3);
    EXPECT_EQ(&sd->spinCounts, &sd->suState.spinCnt);
}

// The scene's state word is the core's, so code shared by both engines sees what the stage wrote.
TEST_F(NewHub, TheStateWordIsTheCores) {
    sd->stageSceneState = Lib::EnumStageSceneState::Es_Spin;
    StageKernel::StageCore& core = *sd;
    EXPECT_EQ(core.stageState, Lib::EnumStageSceneState::Es_Spin);
    EXPECT_TRUE(sd->CheckState(Lib::EnumStageSceneState::Es_Spin));
}

TEST(SymbolRules, WithoutBonusOrScatterTheyStayNone) {
    const auto rules = Lib::JsonFields::FromJson<JsonRule_Symbol>(
        Lib::JsonText::Parse(R"({"wildId":[3],"symbols":[{"id":0},{"id":3,"type":1}]})"), "rules");
    ASSERT_TRUE(rules) << rules.error();
    EXPECT_EQ(rules->bonusId, -1);
    EXPECT_EQ(rules->scatterId, -1);
    EXPECT_EQ(rules->symbols[1].type, EnumSymbolType::Wild);
}

// The free-spin first draw's extra symbols are read with the rest of the generation options.
TEST(EngineRules, GenerationOptionsKeepTheExtraSymbols) {
    const auto rule = Lib::JsonFields::FromJson<JsonRule_Engine>(
        Lib::JsonText::Parse(
            R"({"rule":{"fs":{"gen":{"first":[262144],"firstSymbolExt":[{"col":[9,9]},{"col":[]}]}}}})"),
        "rules");
    ASSERT_TRUE(rule) << rule.error();
    const GenOption& gen = rule->rule.fs.gen;
    ASSERT_EQ(gen.first.size(), 1u);
    EXPECT_EQ(gen.first[0], EnumSymbolRole::SymbolCnt);
    ASSERT_EQ(gen.firstSymbolExt.size(), 2u);
    EXPECT_EQ(gen.firstSymbolExt[0].col, (std::vector<int>{9, 9}));
    const auto back = Lib::JsonFields::ToJson(*rule);
    EXPECT_EQ(back["rule"]["fs"]["gen"]["firstSymbolExt"][0]["col"][1], 9);
}

// An engine-v1 saved state keeps no win multiplier and a free-spin run of three counts.
TEST(SavedState, KeepsNoMultiplier) {
    StageStateLevel level;
    level.fs = FreeSpinState{5, 10, 250};
    const auto j = Lib::JsonFields::ToJson(level);
    EXPECT_FALSE(j.contains("mul"));
    EXPECT_EQ(j["fs"].size(), 3u);
    EXPECT_EQ(j["fs"]["co"], 250);
}

} // namespace
} // namespace Tarvo::StageScene
