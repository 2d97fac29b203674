#include "stage_v2/StageV2Components.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/object/SceneLoader.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v2/cycle/pay/Pay_Std.h"

namespace Tarvo::StageScene_v2 {
namespace {

class CycleComponents : public Lib::testing::GlobalDataFixture {
protected:
    CycleComponents() {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Tarvo::StageScene_v2::RegisterStageV2Components();
        Tarvo::StageScene_v2::RegisterStageV2Components();
        Tarvo::StageScene_v2::RegisterStageV2Components();
        (void)gd();
    }
};

TEST_F(CycleComponents, PayRulesBuildTheirStepsFromTheSceneValues) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Stage", "components": [
        {"type": "StageSceneData", "fields": {"gameId": 700}},
        {"type": "Engine_Std", "fields": {"retriggerTime": 2.5, "FSObject": [{"ref": "Stage/FS"}]}}],
        "children": [
          {"name": "Std", "components": [{"type": "Pay_Std", "fields": {"additionRule": 2}}]},
          {"name": "None", "components": [{"type": "Pay_FSMulti", "fields": {"additionRule": 3}}]},
          {"name": "PerSpin", "components": [{"type": "Pay_FSMultiPerSpin",
            "fields": {"multiplier": [1, 2, 3], "multiText": {"ref": "Stage/Text", "component": "Text"}}}]},
          {"name": "FS"}, {"name": "Text", "components": [{"type": "Text"}]}]})",
                                                     "stage", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* stdRule = made.value()->FindChild("Std")->GetComponent<Play::Pay_Std>();
    ASSERT_NE(stdRule, nullptr);
    EXPECT_EQ(stdRule->additionRule, Play::EnumPayRule::FreeSpinMulti);
    EXPECT_EQ(stdRule->GetPay.size(), 1u);
    EXPECT_TRUE(made.value()->FindChild("None")->GetComponent<Play::Pay>()->GetPay.empty());
    auto* perSpin = made.value()->FindChild("PerSpin")->GetComponent<Play::Pay_FSMultiPerSpin>();
    EXPECT_EQ(perSpin->multiplier, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(perSpin->multiText.get(), nullptr);
    auto* eng = made.value()->GetComponent<Play::Engine_Std>();
    ASSERT_NE(eng, nullptr);
    EXPECT_FLOAT_EQ(eng->retriggerTime, 2.5f);
    EXPECT_FLOAT_EQ(eng->autoWaitTime, 0.5f);
    ASSERT_EQ(eng->FSObject.size(), 1u);
    EXPECT_EQ(eng->FSObject[0].get(), made.value()->FindChild("FS"));
}

} // namespace
} // namespace Tarvo::StageScene_v2
