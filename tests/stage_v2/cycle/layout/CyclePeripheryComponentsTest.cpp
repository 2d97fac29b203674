#include "stage_v2/StageV2Components.h"

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "engine/EngineComponents.h"
#include "engine/object/SceneLoader.h"
#include "stage_v2/cycle/jackpot_time/JackpotTime.h"
#include "stage_v2/cycle/layout/Layout.h"
#include "stage_v2/cycle/paytable/PayInfo.h"
#include "stage_v2/cycle/room/Social.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2 {
namespace {

class CyclePeripheryComponents : public testing::StageHubFixture {
protected:
    CyclePeripheryComponents() {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Tarvo::StageScene_v2::RegisterStageV2Components();
    }
};

TEST_F(CyclePeripheryComponents, ASpinBarSceneCarriesItsPeripheryWithTheirSceneValues) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Bar", "components": [
        {"type": "SpinBar.Layout", "fields": {"layoutPosObj": [[{"ref": "Bar/Bet", "component": "RectTransform"}]]}},
        {"type": "JackpotTime", "fields": {"gaugeType": 1, "gaugeStartPosition": -40, "gaugeUnit": 2}},
        {"type": "Social", "fields": {"socials": [{"ref": "Bar/Seat", "component": "SocialItem"}]}}],
        "children": [{"name": "Bet", "components": [{"type": "RectTransform"}]},
                     {"name": "Seat", "components": [{"type": "SocialItem"}]},
                     {"name": "Pay", "components": [{"type": "PayInfo", "fields": {"pageMoveSpeed": 0.5}}]}]})",
                                                     "bar", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* layout = made.value()->GetComponent<SpinBar::Layout>();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->layoutPosObj.size(), 1u);
    ASSERT_EQ(layout->layoutPosObj[0].size(), 1u);
    EXPECT_EQ(layout->layoutPosObj[0][0]->gameObject()->name(), "Bet");
    auto* panel = made.value()->GetComponent<SpinBar::JackpotTime>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->gaugeType, SpinBar::JackpotTime::GaugeType::Fill);
    EXPECT_FLOAT_EQ(panel->gaugeStartPosition, -40);
    EXPECT_EQ(panel->gaugeUnit, 2);
    auto* room = made.value()->GetComponent<Play::Social>();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->socials.size(), 1u);
    EXPECT_NE(room->socials[0].get(), nullptr);
    auto* pay = made.value()->FindChild("Pay")->GetComponent<PayInfo::PayInfo>();
    ASSERT_NE(pay, nullptr);
    EXPECT_FLOAT_EQ(pay->pageMoveSpeed, 0.5f);
}

} // namespace
} // namespace Tarvo::StageScene_v2
