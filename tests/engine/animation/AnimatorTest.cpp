/*
 * Runs the Animator component inside an Engine, and loads controllers, scenes and templates by
 * name from asset bundles. The fixture puts an Animator and a small view on one object, so a test
 * can follow a trigger through the controller to an event and on to a method of the view,
 * advancing time with Step and RunFor. The two tests at the end build their bundles themselves and
 * register the Animator before a scene or a load asks for it.
 */
#include "engine/animation/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// "appear" lasts 1.2 s and its exit time of 1 is a fraction of that length, so it goes back to
// "idle" after 1.2 s, not after 1 s. The same text serves as the controller asset in the bundles
// further down.
constexpr const char* kSpinBar = R"({"name": "SpinBar", "defaultState": "idle",
  "parameters": [{"name": "appear", "type": "trigger"}, {"name": "ns", "type": "bool"}],
  "states": [{"name": "idle", "length": 1, "loop": true},
             {"name": "appear", "length": 1.2, "events": [{"time": 0.5, "function": "SpinBarMoveFinished"}]}],
  "transitions": [{"from": "idle", "to": "appear", "conditions": [{"parameter": "appear", "mode": "trigger"}]},
                  {"from": "appear", "to": "idle", "exitTime": 1}]})";

struct SpinBarView : Component {
    int moveFinished = 0;
    void SpinBarMoveFinished() { ++moveFinished; }
};

std::shared_ptr<const AnimatorController> Controller() {
    auto parsed = AnimatorController::Parse(kSpinBar, "test:SpinBar");
    EXPECT_TRUE(parsed.controller) << parsed.error;
    return parsed.controller;
}

// The engine is the first member, so it exists before the initializer below creates the object,
// and it is destroyed last.
struct AnimatorFixture : ::testing::Test {
    Engine e;
    GameObject* go = GameObject::Create("SpinBar");
    Animator* ani = nullptr;
    SpinBarView* view = nullptr;
    AnimatorFixture() {
        // The event carries its method as a string. This registration ties that string to the
        // member function, so the name here and the "function" in the JSON have to agree.
        ComponentRegistry::Global().Register<SpinBarView>("SpinBarView", [](ComponentBuilder<SpinBarView>& b) {
            b.Method("SpinBarMoveFinished", &SpinBarView::SpinBarMoveFinished);
        });
        view = go->AddComponent<SpinBarView>();
        ani = go->AddComponent<Animator>();
        ani->SetController(Controller());
    }
};

TEST_F(AnimatorFixture, TriggerMovesToTheStateAndTheEventCallsOnce) {
    e.Step();
    ani->SetTrigger("appear");
    e.Step();
    EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("appear"));
    // The event lies at 0.5 s: 0.4 s is before it, and the 0.2 s that follow pass it. A further
    // 0.4 s stays inside "appear", and the last 0.3 s go beyond its end at 1.2 s.
    e.RunFor(0.4);
    EXPECT_EQ(view->moveFinished, 0);
    e.RunFor(0.2);
    EXPECT_EQ(view->moveFinished, 1);
    e.RunFor(0.4);
    EXPECT_EQ(view->moveFinished, 1);
    // This also shows that "appear" is still playing, because "idle" has a length of 1.
    EXPECT_FLOAT_EQ(ani->GetCurrentAnimatorStateInfo(0).length, 1.2f);
    e.RunFor(0.3);
    EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("idle")); // back at the state's end
}

TEST_F(AnimatorFixture, HasParameterIsFalseWhileSwitchedOff) {
    EXPECT_TRUE(ani->HasParameter(Animator::StringToHash("ns")));
    EXPECT_FALSE(ani->HasParameter(Animator::StringToHash("nope")));
    // The controller stays set, but while the object is inactive its parameters are reported as if
    // there were none.
    go->SetActive(false);
    EXPECT_FALSE(ani->HasParameter(Animator::StringToHash("ns")));
    EXPECT_EQ(ani->ParameterType(Animator::StringToHash("ns")), AnimatorParameterType::None);
}

TEST_F(AnimatorFixture, SwitchedOffAnimatorHoldsAndRestartsFromTheDefault) {
    ani->Play("appear");
    e.RunFor(0.3);
    go->SetActive(false);
    // Together with the 0.3 s already played this would pass the event at 0.5 s if the animator
    // were still running.
    e.RunFor(1.0);
    EXPECT_EQ(view->moveFinished, 0); // not stepped while off
    go->SetActive(true);
    EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

TEST_F(AnimatorFixture, DisabledAnimatorIsNotStepped) {
    ani->Play("appear");
    // This switches off the component alone and leaves its object active, the other way to stop
    // it.
    ani->SetEnabled(false);
    e.RunFor(1.0);
    EXPECT_EQ(view->moveFinished, 0);
}

TEST(AssetsTest, BundleScenesTemplatesAndControllersLoadByName) {
    LogCapture quiet;
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tarvo-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto built = AssetBundle::Build(
        "100", 3,
        {{"scenes/100.json", AssetType::Scene,
          R"({"objects": [{"name": "Stage100", "components": [{"type": "Animator", "fields": {"controllerPath": "controllers/SpinBar"}}]}]})"},
         {"controllers/SpinBar.json", AssetType::Controller, kSpinBar},
         {"prefabs/Highlight.json", AssetType::Template, R"({"name": "Highlight"})"}});
    ASSERT_TRUE(built.error.empty()) << built.error;
    const auto file = (dir / "100.bundle").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << built.bytes;
    }
    Engine e;
    // Has to come before the scene is loaded, because the scene names its component by the string
    // "Animator".
    RegisterAnimatorComponent();
    auto loaded = Assets::Get().LoadBundle(file);
    ASSERT_TRUE(loaded) << loaded.error();
    auto scene = e.scenes().LoadSceneNow("100", LoadSceneMode::Additive);
    ASSERT_TRUE(scene) << scene.error();
    GameObject* stage = GameObject::Find("Stage100");
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->GetComponent<Animator>(), nullptr);
    // The scene gives the path without ".json", and it is found in the bundle that was just
    // loaded.
    EXPECT_TRUE(stage->GetComponent<Animator>()->hasController());
    auto inst = SceneLoader::InstantiateResource("prefabs/Highlight", stage);
    ASSERT_TRUE(inst) << inst.error();
    EXPECT_EQ(inst.value()->parent(), stage);
    EXPECT_FALSE(SceneLoader::InstantiateResource("prefabs/Nope", nullptr));
    // A bad file leaves the loaded bundle in place.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << built.bytes.substr(0, built.bytes.size() / 2);
    }
    EXPECT_FALSE(Assets::Get().LoadBundle(file));
    // The failed load read half a zip from the same path, yet the bundle loaded earlier can still
    // be found by its name.
    EXPECT_NE(Assets::Get().FindBundle("100"), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(AssetsTest, TheAnimatorFloorRegistersItsControllerLoader) {
    RegisterAnimatorComponent();
    ASSERT_TRUE(Assets::HasLoader(kAnimatorControllerKind));
    auto built = AssetBundle::Build("101", 1, {{"controllers/SpinBar.json", AssetType::Controller, kSpinBar}});
    ASSERT_TRUE(built.error.empty()) << built.error;
    Engine e;
    Assets::Get().AddBundle(AssetBundle::LoadFromMemory(built.bytes, "101").bundle);
    auto first = Assets::Get().Load<AnimatorController>(kAnimatorControllerKind, "controllers/SpinBar");
    // The second load must return the same pointer, so users of one path share one controller.
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(Assets::Get().Load<AnimatorController>(kAnimatorControllerKind, "controllers/SpinBar").value(),
              first.value());
    auto missing = Assets::Get().Load<AnimatorController>(kAnimatorControllerKind, "controllers/Nope");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "animator controller 'controllers/Nope' is not in the resources or any loaded bundle");
}

} // namespace
} // namespace engine
