#include "shared_ui/SharedUiComponents.h"
#include "engine/EngineComponents.h"

#include "shared_ui/SharedUiFixture.h"

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/SceneLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiComponents.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/SlotMask.h"
#include "shared_ui/widgets/SpriteGroup.h"

namespace Tarvo::Lib {
namespace {

class SharedUiComponentsTest : public testing::SharedUiFixture {
protected:
    SharedUiComponentsTest() {
        engine::RegisterEngineComponents();
        RegisterSharedUiComponents();
        RegisterSharedUiComponents(); // twice is harmless
    }
};

TEST_F(SharedUiComponentsTest, EveryComponentTypeIsKnownByItsName) {
    for (const char* name : {"SoundManager",
                             "SoundButton",
                             "SoundManager1",
                             "SpriteButton",
                             "SpriteGroup",
                             "AnimCheck",
                             "AnimSoundEvent",
                             "AnimSoundEvent_new",
                             "AnimationEvent",
                             "PlayRandomAnimation",
                             "ParticleAccel",
                             "backani",
                             "Alpha_Mask",
                             "Shiny_Reflect",
                             "LetterBoxCamera",
                             "CameraResolution",
                             "Recorder",
                             "LogScript",
                             "InvalidAABBFinder",
                             "LoadingScript",
                             "BuildButton",
                             "Text3DControl",
                             "Test"})
        EXPECT_NE(engine::ComponentRegistry::Global().Find(name), nullptr) << name;
}

TEST_F(SharedUiComponentsTest, ASceneSoundManagerPlaysItsMainMusic) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Sound", "components": [
        {"type": "SoundManager", "fields": {"fadeOutRate": 2,
          "mainBgm": {"ref": "Sound/Main", "component": "AudioSource"},
          "hit": {"name": "hit", "length": 0.5},
          "symbolWav": [{"name": "s0", "length": 1}, {"name": "s1", "length": 1}]}}],
        "children": [{"name": "Main", "components": [{"type": "AudioSource",
          "fields": {"clip": {"name": "bgm_main", "length": 40}, "loop": true, "playOnAwake": false}}]}]})",
                                                     "sound", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* mgr = made.value()->GetComponent<SoundManager>();
    ASSERT_NE(mgr, nullptr);
    EXPECT_FLOAT_EQ(mgr->fadeOutRate, 2);
    EXPECT_EQ(mgr->symbolWav.size(), 2u);
    SoundManager::PlayCode(PlayType::BGM_Main);
    ASSERT_TRUE(mgr->mainBgm);
    EXPECT_TRUE(mgr->mainBgm->isPlaying());
    EXPECT_EQ(audioLog().entries().back().clip, "bgm_main");
    EXPECT_EQ(audioLog().entries().back().source, made.value()->Path() + "/Main");
}

// An animation event binds a scene event to what a component registers, and to nothing else.
TEST_F(SharedUiComponentsTest, SceneBindingsReachOnlyRegisteredOperations) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Group", "components": [
        {"type": "SpriteGroup", "fields": {"_alpha": 1}},
        {"type": "AnimationEvent", "fields": {"IntParamEvent": [
           {"target": {"ref": "Group", "component": "SpriteGroup"}, "method": "FadeOut", "arg": 0.5},
           {"target": {"ref": "Group", "component": "SpriteGroup"}, "method": "Apply", "arg": 0}]}}]})",
                                                     "group", nullptr);
    ASSERT_TRUE(made) << made.error();
    engine::GameObject* group = made.value();
    EXPECT_FALSE(engine::ComponentRegistry::Global().Invoke(*group->GetComponent<SpriteGroup>(), "Apply"));
    engine::Component* relay = nullptr;
    for (auto* c : group->components())
        if (c->TypeName() == "AnimationEvent") relay = c;
    ASSERT_NE(relay, nullptr);
    EXPECT_TRUE(relay->InvokeMethod("PlayEventIntParam"));
    e.RunFor(0.6);
    EXPECT_FALSE(group->activeSelf()) << "the registered fade ran";
}

TEST_F(SharedUiComponentsTest, TheShadersAreAddedToTheEngine) {
    EXPECT_FALSE(engine::Shader::Find(SlotMask::kMaskedSpriteShader));
    AddSharedUiShaders(e);
    for (const char* s :
         {SlotMask::kMaskedSpriteShader, SlotMask::kMaskedUnlitShader, "UI/Alpha_Mask", "UI/Shiny_Reflect"})
        EXPECT_TRUE(engine::Shader::Find(s)) << s;
}

} // namespace
} // namespace Tarvo::Lib
