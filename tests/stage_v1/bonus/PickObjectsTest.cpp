#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/EventTrigger.h"
#include "stage_v1/bonus/BonusFixture.h"

namespace Tarvo::StageScene::Bonus::testing {
namespace {

class PickObjectsTest : public BonusFixture {
protected:
    PickObjectsTest() {
        EventBag::AddListening(EnumEvent::EvUI_ObjectSelect, [this] { selected.push_back(sd->selectedIndex); });
        engine::GameObject* go = engine::GameObject::Create("pick");
        object = go->AddComponent<SelectObject>();
        object->index = 3;
        object->Init({R::Coin});
    }
    engine::Ref<SelectObject> object;
    std::vector<int> selected;
};

TEST_F(PickObjectsTest, ATapIsTakenOnlyWhilePicksAreOpenAndTheObjectIsIdle) {
    struct Case {
        const char* what;
        bool enable;
        int nth;
        bool expected;
    };
    const std::vector<Case> cases{
        {"picks open, idle", true, -1, true},
        {"picks closed", false, -1, false},
        {"already played", true, 0, false},
        {"revealed", true, 255, false},
    };
    for (const Case& c : cases) {
        selected.clear();
        object->ResetObject();
        object->nth = c.nth;
        sd->selectEnable = c.enable;
        sd->selectedIndex = -7;
        object->Tap();
        EXPECT_EQ(!selected.empty(), c.expected) << c.what;
        if (c.expected) {
            EXPECT_EQ(selected, (std::vector<int>{3})) << c.what;
        }
    }
}

TEST_F(PickObjectsTest, ASecondTapOnTheSameObjectRaisesNothing) {
    object->Tap();
    object->Tap();
    EXPECT_EQ(selected, (std::vector<int>{3}));
    EXPECT_TRUE(object->selected);
}

TEST_F(PickObjectsTest, InitAgainAddsNoSecondClickEntry) {
    object->Init({R::Coin});
    object->Init({R::Grade});
    engine::EventTrigger* trigger = object->GetComponent<engine::EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->triggers.size(), 1u);
}

TEST_F(PickObjectsTest, AGradedObjectNeverPickedRevealsAsMissedAndAPickedOneKeepsItsLook) {
    const std::string json = R"({"name": "pick", "defaultState": "idle", "states": [
        {"name": "idle", "length": 1}, {"name": "1", "length": 1}, {"name": "2", "length": 1},
        {"name": "99", "length": 1}],
      "parameters": [{"name": "grade", "type": "int"}, {"name": "success", "type": "trigger"},
        {"name": "fail", "type": "trigger"}, {"name": "next", "type": "int"}]})";
    engine::Animator* a = MakeAnimator(object->gameObject(), json);
    object->actionImage = a;
    object->Init({R::Grade});
    object->grade = 2;
    object->ShowResult();
    EXPECT_EQ(a->GetInteger("grade"), 2);
    EXPECT_EQ(object->nth, 255);

    object->ResetObject();
    object->grade = 1;
    object->PlayAction(1); // picked as the second pick
    EXPECT_EQ(object->nth, 2);
    object->ShowResult();
    EXPECT_EQ(a->GetInteger("next"), 2);
    EXPECT_EQ(a->GetInteger("grade"), 1);
}

TEST_F(PickObjectsTest, AnActionObjectWithThreeLevelsPlaysOneTwoThreeThenOneAgain) {
    const std::string json = R"({"name": "act", "defaultState": "0", "states": [
        {"name": "0", "length": 1}, {"name": "1", "length": 1}, {"name": "2", "length": 1}, {"name": "3", "length": 1}],
      "parameters": [{"name": "state", "type": "int"}]})";
    engine::GameObject* go = engine::GameObject::Create("actor");
    go->SetActive(false);
    engine::Animator* a = MakeAnimator(go, json);
    auto* actor = go->AddComponent<ActionObject>();
    actor->actionLevel = 3;
    go->SetActive(true);
    std::vector<std::string> played;
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        actor->Action();
        e.RunFrames(1);
        for (const char* s : {"0", "1", "2", "3"})
            if (a->GetCurrentAnimatorStateInfo(0).IsName(s)) played.push_back(s);
        states.push_back(a->GetInteger("state"));
    }
    EXPECT_EQ(played, (std::vector<std::string>{"1", "2", "3", "1"}));
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 1}));
}

} // namespace
} // namespace Tarvo::StageScene::Bonus::testing
