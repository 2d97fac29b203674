/*
 * Builds two busy scenes, lets each settle for five frames, then counts memory allocations over
 * the next 120 frames and expects none. The first scene mixes scripted updates, coroutines,
 * tweens, animators, particles and sounds; the second mixes layout, input fields, a slider,
 * colliders, text and the asset system. Counting starts after building and settling, so what the
 * setup allocates is not charged to the idle frames.
 */
#include "engine/tween/TweenTestAllocations.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};

struct Waiter : Component {};

// Never returns. A fresh wait is made on every pass, so a lasting coroutine keeps going back
// through the engine's wait handling while allocations are counted.
Routine WaitLoop(float seconds) {
    for (;;) co_await WaitForSeconds(seconds);
}

Routine FrameLoop() {
    for (;;) co_await NextFrame{};
}

TEST(IdleFrames, RunningObjectsRoutinesTweensAnimatorsParticlesAndSoundsAllocateNothing) {
    Engine e;
    // The two states lead to each other, so the animators have state changes to make and not just
    // one state to play.
    auto parsed = AnimatorController::Parse(R"({"name": "Blink", "defaultState": "on",
        "states": [{"name": "on", "length": 0.5, "loop": true}, {"name": "off", "length": 0.5}],
        "transitions": [{"from": "on", "to": "off", "exitTime": 1}, {"from": "off", "to": "on", "exitTime": 1}]})",
                                            "blink");
    ASSERT_TRUE(parsed.controller);
    auto* host = GameObject::Create("host")->AddComponent<Waiter>();
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::Create("cell");
        go->AddComponent<Spinner>();
        go->AddComponent<Animator>()->SetController(parsed.controller);
        // A leg lasts 5 s, while the 125 frames of this test cover about 2.1 s at 60 frames a
        // second, so the tween stays in motion throughout the count.
        Tweens::LocalMoveX(go->transform(), 100, 5).SetLoops(-1, LoopType::Yoyo);
        // i % 7 spreads the waits from 0.25 s to 0.31 s, about 15 to 19 frames, so wake-ups fall
        // on different frames and recur several times in the counted two seconds.
        host->StartCoroutine(WaitLoop(0.25f + 0.01f * static_cast<float>(i % 7)));
        host->StartCoroutine(FrameLoop());
    }
    // A stage's effects: looping sounds and emitting particles.
    for (int i = 0; i < 20; ++i) {
        auto* fx = GameObject::Create("fx");
        fx->AddComponent<SpriteRenderer>();
        fx->AddComponent<ParticleSystem>()->Play();
        auto* sound = fx->AddComponent<AudioSource>();
        sound->SetClip(AudioClip{"reel_spin", 0.4f});
        // Even indices loop and odd ones play once, ten of each.
        sound->loop = i % 2 == 0;
        sound->Play();
    }
    e.RunFrames(5); // first frames settle the lists
    test::StartCountingAllocations();
    e.RunFrames(120);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}

TEST(IdleFrames, LayoutsFieldsSlidersCollidersAndTheAssetsAllocateNothing) {
    Engine e;
    (void)Assets::Get(); // its bundle-load step runs every frame
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* list = GameObject::Create("List", canvas);
    list->AddComponent<Image>();
    list->AddComponent<GridLayoutGroup>()->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    for (int i = 0; i < 30; ++i)
        GameObject::Create("Cell", list)->AddComponent<Image>()->gameObject()->AddComponent<EventTrigger>();
    GameObject* name = GameObject::Create("Name", canvas);
    name->AddComponent<Image>();
    auto* field = name->AddComponent<InputField>();
    field->SetText("player");
    field->ActivateInputField();
    GameObject::Create("Other", canvas)->AddComponent<InputField>();
    GameObject::Create("Volume", canvas)->AddComponent<Slider>()->SetValue(0.5f);
    for (int i = 0; i < 20; ++i) {
        GameObject* go = GameObject::Create("food");
        go->AddComponent<BoxCollider2D>();
        go->AddComponent<TextMesh>()->SetText("12");
    }
    e.RunFrames(5);
    // Guards the setup: without focus the count below would no longer cover an active field beside
    // the unfocused one.
    ASSERT_TRUE(field->isFocused());
    test::StartCountingAllocations();
    e.RunFrames(120);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}

} // namespace
} // namespace engine
