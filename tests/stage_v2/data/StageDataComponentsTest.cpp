#include "stage_v2/data/StageDataComponents.h"

#include <gtest/gtest.h>

#include "core/scene/CoreComponents.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/SceneLoader.h"
#include "engine/presentation/PresentationComponents.h"
#include "stage_v2/data/Layout.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {
namespace {

class StageDataComponents : public Lib::testing::GlobalDataFixture {
protected:
    StageDataComponents() {
        engine::RegisterPresentationComponents();
        Lib::RegisterCoreComponents();
        RegisterStageDataComponents();
        (void)gd();
    }
};

TEST_F(StageDataComponents, StageSceneCarriesTheHubsSceneValuesAndItsLayout) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Stage", "components": [
        {"type": "StageSceneData", "fields": {"gameId": 600, "optFastSpin": true, "optFastSymbolInterval": 3,
          "optBonusEndWaitTime": 2.5, "FSPopup": {"ref": "Stage/FSPopup"},
          "nsVerText": [{"ref": "Stage/Ver", "component": "Text"}]}},
        {"type": "Layout", "fields": {"backgrounds": [{"ref": "Stage/Back", "component": "Transform"}],
          "layoutObj": [{"ref": "Stage/reelParent", "component": "Transform"}], "reelObj": []}}],
        "children": [{"name": "Tools", "components": [{"type": "Cheat", "fields": {"cheatObjects": [{"ref": "Stage/Dev"}]}}]},
                     {"name": "FSPopup"}, {"name": "Ver", "components": [{"type": "Text"}]}, {"name": "Back"},
                     {"name": "reelParent"}, {"name": "Dev"}]})",
                                                     "stage", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* hub = made.value()->GetComponent<StageSceneData>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameId, 600);
    EXPECT_TRUE(hub->optFastSpin);
    EXPECT_TRUE(hub->optFastNextSpin); // not in the description: its default
    EXPECT_EQ(hub->optFastSymbolInterval, 3);
    EXPECT_FLOAT_EQ(hub->optBonusEndWaitTime, 2.5f);
    EXPECT_EQ(hub->FSPopup.get(), made.value()->FindChild("FSPopup"));
    ASSERT_EQ(hub->nsVerText.size(), 1u);
    EXPECT_NE(hub->nsVerText[0].get(), nullptr);
    auto* layout = made.value()->GetComponent<Layout>();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->layoutObj.size(), 1u);
    EXPECT_EQ(layout->layoutObj[0]->gameObject()->name(), "reelParent");
    e.Step();
    EXPECT_FALSE(made.value()->FindChild("Dev")->activeSelf());
    EXPECT_EQ(made.value()->FindChild("Tools"), nullptr); // the hider went away
}

} // namespace
} // namespace Tarvo::StageScene_v2
