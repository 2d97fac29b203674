#include "stage_v2/StageV2Components.h"

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "engine/EngineComponents.h"
#include "engine/object/SceneLoader.h"
#include "stage_v2/cycle/features/FeatureFixture.h"
#include "stage_v2/cycle/features/bonus/Bonus.h"
#include "stage_v2/cycle/features/jackpot/Jackpot.h"
#include "stage_v2/cycle/features/respin/Respin.h"
#include "stage_v2/cycle/features/scatter/Scatter.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Grade = EnumJackpotGrade;

class FeatureComponents : public testing::FeatureFixture {
protected:
    FeatureComponents() {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Tarvo::StageScene_v2::RegisterStageV2Components();
    }
};

TEST_F(FeatureComponents, TheFeaturesLoadTheirSceneValues) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Features", "components": [
        {"type": "Respin", "fields": {"type": 1, "respinSymbolId": 11, "symbolActionTime": 1.5,
          "checkSlot": [{"ref": "Features/Cell"}], "fsResultText": {"ref": "Features/Total", "component": "Text"}}},
        {"type": "Scatter", "fields": {"retrigger": false}},
        {"type": "Bonus", "fields": {"bonusRoot": {"ref": "Features/BonusRoot"}}}],
        "children": [{"name": "Cell"}, {"name": "Total", "components": [{"type": "Text"}]}, {"name": "BonusRoot"}]})",
                                                     "stage", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* rs = made.value()->GetComponent<Respin>();
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->type, EnumRespinType::Spin3);
    EXPECT_EQ(rs->respinSymbolId, 11);
    EXPECT_FLOAT_EQ(rs->symbolActionTime, 1.5f);
    ASSERT_EQ(rs->checkSlot.size(), 1u);
    EXPECT_EQ(rs->checkSlot[0].get(), made.value()->FindChild("Cell"));
    EXPECT_NE(rs->fsResultText.get(), nullptr);
    EXPECT_FALSE(made.value()->GetComponent<Scatter>()->retrigger);
    EXPECT_EQ(made.value()->GetComponent<Bonus>()->bonusRoot.get(), made.value()->FindChild("BonusRoot"));
}

TEST_F(FeatureComponents, TheJackpotDisplayMapIsStoredWithTheScene) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Jp", "components": [{"type": "Jackpot"}],
        "children": [{"name": "MiniText", "components": [{"type": "Text"}]}, {"name": "MiniLight"}]})",
                                                     "stage", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* jp = made.value()->GetComponent<Jackpot>();
    JackpotData mini;
    mini.jackpotText = made.value()->FindChild("MiniText")->GetComponent<engine::Text>();
    mini.highlight = made.value()->FindChild("MiniLight");
    mini.rate = 0.25f;
    jp->jackpotData.Add(Grade::Mini, mini);
    jp->jackpotData.Add(Grade::Major, JackpotData{});

    auto again = engine::SceneLoader::Instantiate(engine::SceneLoader::Describe(made.value()), "stage", nullptr);
    ASSERT_TRUE(again) << again.error();
    const JackpotDictionary& map = again.value()->GetComponent<Jackpot>()->jackpotData;
    EXPECT_EQ(map.Keys(), (std::vector<Grade>{Grade::Mini, Grade::Major}));
    const JackpotData* back = map.Find(Grade::Mini);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->rate, 0.25f);
    EXPECT_EQ(back->highlight.get(), again.value()->FindChild("MiniLight"));
    EXPECT_NE(back->jackpotText.get(), nullptr);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
