#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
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

int Resets(const engine::LogCapture& log) {
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.type == engine::LogType::Warning && line.text == "reset actionobject";
    return n;
}

// Every reset of a reacting object is a warning line, with the "reset" trigger only where its animator
// has one; switching it on resets it.
TEST_F(PickObjectsTest, AnActionObjectResetIsLoggedAndTriggersResetWhereItHasOne) {
    // With a "reset" trigger, which takes the animator to its state "r".
    const std::string withReset = R"({"name": "act", "defaultState": "0",
      "states": [{"name": "0", "length": 1}, {"name": "r", "length": 1}],
      "parameters": [{"name": "reset", "type": "trigger"}, {"name": "state", "type": "int"}],
      "transitions": [{"from": "0", "to": "r", "conditions": [{"parameter": "reset", "mode": "trigger"}]}]})";
    const std::string without = R"({"name": "act", "defaultState": "0", "states": [{"name": "0", "length": 1}],
      "parameters": [{"name": "state", "type": "int"}]})";
    for (const bool hasReset : {true, false}) {
        engine::GameObject* go = engine::GameObject::Create("actor");
        go->SetActive(false);
        engine::Animator* a = MakeAnimator(go, hasReset ? withReset : without);
        auto* actor = go->AddComponent<ActionObject>();
        actor->grade = 2;
        actor->currentActionLevel = 2;
        engine::LogCapture log;
        go->SetActive(true);
        EXPECT_EQ(Resets(log), 1) << hasReset;
        EXPECT_EQ(actor->grade, -1);
        EXPECT_EQ(actor->currentActionLevel, 0);
        e.RunFrames(1);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("r"), hasReset);
        a->Play("0");
        e.RunFrames(1);
        actor->ResetObject();
        EXPECT_EQ(Resets(log), 2) << hasReset;
        e.RunFrames(1);
        EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("r"), hasReset);
    }
}

// While the animator crosses from one state to the next, the wait is the state it is in.
TEST_F(PickObjectsTest, AnActionObjectWaitsForTheStateItIsIn) {
    const std::string json = R"({"name": "act", "defaultState": "idle", "states": [
        {"name": "idle", "length": 1}, {"name": "go", "length": 3}],
      "parameters": [{"name": "next", "type": "trigger"}],
      "transitions": [{"from": "idle", "to": "go", "duration": 0.5,
                       "conditions": [{"parameter": "next", "mode": "trigger"}]}]})";
    engine::GameObject* go = engine::GameObject::Create("actor");
    go->SetActive(false);
    engine::Animator* a = MakeAnimator(go, json);
    auto* actor = go->AddComponent<ActionObject>();
    actor->lastAction = true;
    go->SetActive(true);
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(actor->WaitTime(), 1);
    actor->Action();
    e.RunFrames(2);
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_FLOAT_EQ(actor->WaitTime(), 1) << "the state it is leaving, not the one it goes to";
    e.RunFor(1.0);
    ASSERT_FALSE(a->IsInTransition(0));
    EXPECT_FLOAT_EQ(actor->WaitTime(), 3);
    actor->anim = {};
    EXPECT_EQ(actor->WaitTime(), 0);
}

} // namespace
} // namespace Tarvo::StageScene::Bonus::testing
