#include <string>

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/TutorialSetting.h"
#include "engine/EngineComponents.h"
#include "engine/object/SceneLoader.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

class SpinBarTemplate : public StageHubFixture {
protected:
    SpinBarTemplate() {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Tarvo::StageScene_v2::RegisterStageV2Components();
        Lib::StageListData stage;
        stage.line = 20;
        gd().selectedStage = stage;
        gd().usr.uInfo.lev = 7;
        gd().selectRClass = 1;
        gd().tutorial.viewSelectMax = 0;
        gd().userStageData[100].sLoc.emplace().lastBetShowDay = 20261227; // the hint was shown today
        sd->stageClassLevel = 1;
        Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] { acts.push_back(gd().actID); });
    }
    std::vector<int> acts;
};

// A bar as a stage scene holds it: the bet items call BetSelect with their own index.
constexpr const char* kBar = R"({"name": "SpinBar", "components": [
    {"type": "SpinBar", "fields": {
      "spinButton": {"ref": "SpinBar/spin", "component": "Button"},
      "totalBet": {"ref": "SpinBar/totalBet", "component": "Text"},
      "betSelectButton": {"ref": "SpinBar/bet", "component": "Button"},
      "betMenu": {"ref": "SpinBar/betMenu", "component": "Animator"},
      "betItem": [{"ref": "SpinBar/betMenu/item0", "component": "Button"},
                  {"ref": "SpinBar/betMenu/item1", "component": "Button"}],
      "autoValue": [7, 9], "autoWait": 0.5, "betSelectBlinkCnt": 2}}],
  "children": [
    {"name": "spin", "components": [{"type": "Button"}]},
    {"name": "bet", "components": [{"type": "Button"}]},
    {"name": "totalBet", "components": [{"type": "Text"}]},
    {"name": "betMenu", "components": [{"type": "Animator"}], "children": [
      {"name": "item0", "components": [{"type": "Text"}, {"type": "Button", "fields": {"onClick": [
        {"target": {"ref": "SpinBar", "component": "SpinBar"}, "method": "BetSelect", "arg": 0}]}}]},
      {"name": "item1", "components": [{"type": "Text"}, {"type": "Button", "fields": {"onClick": [
        {"target": {"ref": "SpinBar", "component": "SpinBar"}, "method": "BetSelect", "arg": 1}]}}]}]}]})";

TEST_F(SpinBarTemplate, ABarFromItsSceneDescriptionTakesBetsFromItsItems) {
    auto made = engine::SceneLoader::InstantiateText(kBar, "spinbar", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* bar = made.value()->GetComponent<SpinBar>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->autoValue, (std::vector<int>{7, 9}));
    EXPECT_FLOAT_EQ(bar->autoWait, 0.5f);
    EXPECT_EQ(bar->betSelectBlinkCnt, 2);
    ASSERT_EQ(bar->betItem.size(), 2u);
    ASSERT_TRUE(bar->betMenu);
    EXPECT_EQ(bar->betMenu->gameObject(), made.value()->FindChild("betMenu"));
    EXPECT_EQ(bar->betItem[1]->gameObject(), made.value()->FindChild("betMenu/item1"));
    ASSERT_TRUE(bar->spinButton);
    bar->Init();
    EXPECT_EQ(made.value()->FindChild("betMenu/item1")->GetComponent<engine::Text>()->text(), "2,800");
    EXPECT_FALSE(made.value()->FindChild("betMenu")->activeSelf());

    bar->betSelectButton->onClick.Invoke();
    EXPECT_TRUE(made.value()->FindChild("betMenu")->activeSelf());
    bar->betItem[1]->onClick.Invoke();
    EXPECT_EQ(sd->betLevel, 1);
    EXPECT_EQ(acts, (std::vector<int>{11800}));
    e.RunFor(1.1);
    EXPECT_EQ(bar->totalBet->text(), "2,800");
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
