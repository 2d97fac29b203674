#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/reels/presentation/Popup_Std.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

constexpr const char* kNoticeController = R"({"name": "Notice", "defaultState": "play",
  "states": [{"name": "play", "length": 2}]})";
constexpr const char* kDisplayController = R"({"name": "Display", "defaultState": "idle",
  "states": [{"name": "idle", "length": 1.5}, {"name": "NS", "length": 1.5}, {"name": "FS", "length": 1.5}]})";

class Popup_StdTest : public StageScene_v2::testing::StageHubFixture {
protected:
    Popup_StdTest() {
        sd->features.setSoundType = [this](int type) { sounds.push_back(type); };
        Hear(EnumEvent::EvSn_Play, "Sound");
    }
    engine::Animator* MakeAnimator(const char* json, const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* a = go->AddComponent<engine::Animator>();
        auto parsed = engine::AnimatorController::Parse(json, name);
        EXPECT_TRUE(parsed.controller) << parsed.error;
        a->SetController(parsed.controller);
        return a;
    }
    std::vector<int> sounds;
};

TEST_F(Popup_StdTest, FiveOfAKindShowsTheAnimationForItsLengthWithItsSound) {
    engine::Animator* anim = MakeAnimator(kNoticeController, "five");
    anim->gameObject()->SetActive(false);
    gd().anim5ofKind = anim;
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<Popup_Std>();
    EventBag::Invoke(EnumEvent::EvPop_5ofKindNotice);
    EXPECT_TRUE(anim->gameObject()->activeSelf());
    EXPECT_EQ(sounds, (std::vector<int>{Popup_Std::Sound_5ofKind}));
    EXPECT_EQ(events, (std::vector<std::string>{"Sound"}));
    e.RunFor(1.9);
    EXPECT_TRUE(anim->gameObject()->activeSelf());
    e.RunFor(0.2);
    EXPECT_FALSE(anim->gameObject()->activeSelf());
    (void)popup;
}

TEST_F(Popup_StdTest, WithoutAnAnimationTheNoticeIsIgnored) {
    (void)engine::GameObject::Create("Popup")->AddComponent<Popup_Std>();
    EventBag::Invoke(EnumEvent::EvPop_5ofKindNotice);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(Popup_StdTest, LeavingTheStageHidesAPlayingAnimation) {
    engine::Animator* anim = MakeAnimator(kNoticeController, "five");
    gd().anim5ofKind = anim;
    auto* popup = engine::GameObject::Create("Popup")->AddComponent<Popup_Std>();
    EventBag::Invoke(EnumEvent::EvPop_5ofKindNotice);
    e.Destroy(popup->gameObject());
    e.Step();
    EXPECT_FALSE(anim->gameObject()->activeSelf());
    EventBag::Invoke(EnumEvent::EvPop_5ofKindNotice);
    EXPECT_FALSE(anim->gameObject()->activeSelf()) << "no longer listening";
}

TEST_F(Popup_StdTest, TheDisplayShowsFreeSpinsAndClearsAfterTheNormalSpinAnimation) {
    engine::Animator* anim = MakeAnimator(kDisplayController, "mode");
    engine::GameObject* go = engine::GameObject::Create("Display");
    go->SetActive(false);
    auto* d = go->AddComponent<Display>();
    d->nsObject = anim;
    d->display = engine::GameObject::Create("text", go)->AddComponent<engine::Text>();
    go->SetActive(true);
    sd->displayMent = "8";
    EventBag::Invoke(EnumEvent::EvUI_Display);
    EXPECT_EQ(d->display->text(), "8");
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("FS"));
    sd->displayMent = "12"; // retriggered
    EventBag::Invoke(EnumEvent::EvUI_Display);
    EXPECT_EQ(d->display->text(), "12");

    sd->displayMent.clear();
    EventBag::Invoke(EnumEvent::EvUI_Display);
    EXPECT_EQ(d->display->text(), "12") << "kept while the normal-spin animation plays";
    e.RunFor(0.5);
    // A free-spin start while the clear is pending: set now, cleared when the wait ends.
    sd->displayMent = "5";
    EventBag::Invoke(EnumEvent::EvUI_Display);
    EXPECT_EQ(d->display->text(), "5");
    e.RunFor(1.1);
    EXPECT_EQ(d->display->text(), "");
}

TEST_F(Popup_StdTest, ADisplayWithoutTextDoesNothing) {
    engine::GameObject* go = engine::GameObject::Create("Display");
    auto* d = go->AddComponent<Display>();
    sd->displayMent = "8";
    EventBag::Invoke(EnumEvent::EvUI_Display);
    EXPECT_EQ(d->display.get(), nullptr);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
