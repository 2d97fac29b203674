#include "engine/EngineComponents.h"
#include "engine/audio/AudioClipTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SceneDump.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIRaycaster.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A popup that the scene's close button calls by name.
struct Popup : Component {
    int closed = 0;
    void ClosePopup() { ++closed; }
};

struct SceneFixture {
    Engine e{Engine::Options{1.0f / 60.0f, 1000, 800}};
    SceneFixture() {
        RegisterEngineComponents();
        ComponentRegistry::Global().Register<Popup>(
            "TestPopup", [](ComponentBuilder<Popup>& b) { b.Method("ClosePopup", &Popup::ClosePopup); });
        SpriteAtlas::Current().Add(Sprite{"coin", "common", {0, 0, 64, 32}, {0.5f, 0.5f}, 100});
        SpriteAtlas::Current().Add(Sprite{"btn_close", "ui", {0, 0, 80, 40}});
        AudioClipTable::Current().Add(AudioClip{"bgm_main", 30});
    }
};

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fields": {"orthographicSize": 4}},
                  {"type": "AudioSource", "fields": {"clip": "bgm_main", "loop": true, "volume": 0.8}}]},
  {"name": "Reels", "transform": {"position": [1, 2, 0]},
   "children": [
     {"name": "Coin", "transform": {"position": [0.5, 0, 0]},
      "components": [{"type": "SpriteRenderer", "fields": {"sprite": "coin", "sortingOrder": 3, "color": [1, 1, 1, 0.5]}}]},
     {"name": "Line1", "components": [{"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [2, 0, 0]], "startColor": [1, 0, 0, 1]}}]},
     {"name": "Sparks", "components": [{"type": "ParticleSystem",
        "fields": {"main": {"startLifetime": 1, "startSpeed": 3}, "emission": {"rateOverTime": 20}, "shape": {"angle": 15}}}]}
   ]},
  {"name": "Canvas", "transform": {"type": "RectTransform"},
   "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": {"ref": "Main Camera", "component": "Camera"}, "sortingOrder": 2}}],
   "children": [
     {"name": "Popup", "transform": {"type": "RectTransform", "sizeDelta": [400, 300]},
      "components": [{"type": "TestPopup"}],
      "children": [
        {"name": "Title", "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 60]},
         "components": [{"type": "Text", "fields": {"text": "<sprite=0> 1,000", "fontSize": 20, "alignment": "MiddleCenter"}}]},
        {"name": "Close", "transform": {"type": "RectTransform", "anchoredPosition": [150, 100], "sizeDelta": [80, 40]},
         "components": [{"type": "Image", "fields": {"sprite": "btn_close"}},
                        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "Canvas/Popup", "component": "TestPopup"}, "method": "ClosePopup"}]}}]},
        {"name": "Gauge", "active": false, "transform": {"type": "RectTransform"},
         "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 0.25}}]}
      ]}
   ]},
  {"name": "slotAction", "components": [{"type": "SpawnPool", "fields": {"templates": [{"name": "20", "object": {"ref": "Templates/Action20"}}]}}]},
  {"name": "Templates", "active": false, "children": [
     {"name": "Action20", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "coin"}}]}]}
]})";

TEST(PresentationScene, ADescriptionHoldsEveryKindByItsRegisteredName) {
    SceneFixture f;
    auto scene = f.e.scenes().LoadSceneFromText({kScene, "stage.json", -1}, "Stage", LoadSceneMode::Single);
    ASSERT_TRUE(scene.ok()) << scene.error();

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4);
    auto* music = cam->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying()); // play on awake
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);

    auto* coin = GameObject::Find("Reels/Coin")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(coin->sprite().texture, "common");
    EXPECT_EQ(coin->sortingOrder, 3);
    EXPECT_FLOAT_EQ(coin->color().a, 0.5f);
    const Bounds b = coin->bounds(); // 64 x 32 pixels at 100 a unit, centred at (1.5, 2)
    EXPECT_NEAR(b.center.x, 1.5f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.32f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.16f, 1e-5f);

    auto* line = GameObject::Find("Reels/Line1")->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->startColor, (Color{1, 0, 0, 1}));

    auto* sparks = GameObject::Find("Reels/Sparks")->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(sparks->main().startSpeed, 3);
    EXPECT_FLOAT_EQ(sparks->shape().angle, 15);
    EXPECT_TRUE(sparks->isPlaying());

    auto* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera(), cam);
    EXPECT_EQ(canvas->size(), (Vector2{1000, 800}));

    auto* title = GameObject::Find("Canvas/Popup/Title")->GetComponent<Text>();
    EXPECT_FLOAT_EQ(title->rectTransform()->width(), 400);
    EXPECT_FLOAT_EQ(title->preferredWidth(), 70);               // seven glyphs of 10
    EXPECT_EQ(GameObject::Find("Canvas/Popup/Gauge"), nullptr); // inactive

    EXPECT_TRUE(PoolManager::HasPool("slotAction"));
    GameObject* spawned = PoolManager::Get("slotAction")->Spawn("20", GameObject::Find("Reels"));
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<SpriteRenderer>()->sprite().name, "coin");
}

TEST(PresentationScene, ABoundButtonCallsItsMethodFromATapOnTheScreen) {
    SceneFixture f;
    ASSERT_TRUE(f.e.scenes().LoadSceneFromText({kScene, "stage.json", -1}, "Stage", LoadSceneMode::Single).ok());
    auto* popup = GameObject::Find("Canvas/Popup")->GetComponent<Popup>();
    // The close button sits 150 right and 100 up of the screen's centre (500, 400).
    f.e.input().Tap({650, 500});
    f.e.Step();
    EXPECT_EQ(popup->closed, 1);
    f.e.input().TapObject("Canvas/Popup/Close");
    f.e.Step();
    EXPECT_EQ(popup->closed, 2);
}

TEST(PresentationScene, UnknownSpritesAndClipsFailTheLoadNamingThem) {
    struct Case {
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "SpriteRenderer", "fields": {"sprite": "nope"}})", "unknown sprite 'nope'"},
        {R"({"type": "AudioSource", "fields": {"clip": "silence"}})", "unknown clip 'silence'"},
        {R"({"type": "Image", "fields": {"type": "Round"}})", "unknown enum member 'Round'"},
        {R"({"type": "ParticleSystem", "fields": {"main": {"speed": 1}}})", "unknown field 'speed'"},
    };
    for (const Case& c : cases) {
        SceneFixture f;
        const std::string text = std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}";
        auto scene = f.e.scenes().LoadSceneFromText({text, "bad.json", -1}, "Bad", LoadSceneMode::Single);
        ASSERT_FALSE(scene.ok()) << c.component;
        EXPECT_NE(scene.error().find(c.expected), std::string::npos) << scene.error();
        EXPECT_NE(scene.error().find("bad.json"), std::string::npos) << scene.error();
        EXPECT_EQ(GameObject::Find("A"), nullptr);
    }
}

TEST(PresentationScene, ALiveCopyKeepsEveryPresentationField) {
    SceneFixture f;
    ASSERT_TRUE(f.e.scenes().LoadSceneFromText({kScene, "stage.json", -1}, "Stage", LoadSceneMode::Single).ok());
    GameObject* popup = GameObject::Find("Canvas/Popup");
    auto copy = SceneLoader::Instantiate(popup, popup->parent());
    ASSERT_TRUE(copy.ok()) << copy.error();
    EXPECT_EQ(SceneLoader::Describe(copy.value())["children"][0], SceneLoader::Describe(popup)["children"][0]);
    EXPECT_EQ(SceneLoader::Describe(copy.value())["children"][2], SceneLoader::Describe(popup)["children"][2]);
    // The copied button calls the copied popup, not the original.
    copy.value()->FindChild("Close")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(copy.value()->GetComponent<Popup>()->closed, 1);
    EXPECT_EQ(popup->GetComponent<Popup>()->closed, 0);
    auto* rt = dynamic_cast<RectTransform*>(copy.value()->FindChild("Title")->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchorMin(), (Vector2{0, 1}));
}

TEST(PresentationScene, AnImageOnAPlainTransformGetsARectTransformWhenItWakes) {
    SceneFixture f;
    const char* text = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Icon", "transform": {"position": [10, 20, 0]}, "components": [{"type": "Image", "fields": {"sprite": "coin"}}]}]}]})";
    ASSERT_TRUE(f.e.scenes().LoadSceneFromText({text, "plain.json", -1}, "Plain", LoadSceneMode::Single).ok());
    GameObject* icon = GameObject::Find("Canvas/Icon");
    auto* rt = dynamic_cast<RectTransform*>(icon->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{10, 20}));
    EXPECT_NE(dynamic_cast<RectTransform*>(GameObject::Find("Canvas")->transform()), nullptr);
    f.e.RunFrames(2);
    EXPECT_EQ(UIRaycaster::Raycast({510, 420}), icon);
}

TEST(SceneDump, TextAndJsonShowWhatThePlayerSees) {
    SceneFixture f;
    GameObject* reels = GameObject::Create("Reels");
    reels->transform()->SetLocalPosition({1, 2, 0});
    GameObject* coin = GameObject::Create("Coin", reels);
    coin->transform()->SetLocalPosition({0.5f, 0, 0});
    auto* sr = coin->AddComponent<SpriteRenderer>();
    sr->SetSprite(*SpriteAtlas::Current().Find("coin"));
    sr->sortingOrder = 4;
    GameObject* hidden = GameObject::Create("Hidden", reels);
    hidden->SetActive(false);
    GameObject* label = GameObject::Create("Win", reels);
    label->AddComponent<Text>()->SetText("x5");
    auto* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    music->SetClip(*AudioClipTable::Current().Find("bgm_main"));
    music->Play();
    f.e.RunFor(0.5);

    EXPECT_EQ(SceneDump::Text(), "Reels (1,2)\n"
                                 "  Coin (1.5,2) sprite=coin order=4\n"
                                 "  Win (1,2) text=\"x5\"\n"
                                 "Music (0,0) sound=bgm_main@0.5\n");
    const auto j = SceneDump::Json(reels);
    EXPECT_EQ(j["children"].size(), 2u);
    EXPECT_EQ(j["children"][0]["parts"]["sprite"], "coin");
    EXPECT_EQ(j["children"][0]["position"][0], 1.5);
    EXPECT_EQ(j["children"][1]["parts"]["text"], "x5");
}

TEST(SceneDump, OtherLayersAddTheirPartsThroughADescriber) {
    SceneFixture f;
    GameObject* banner = GameObject::Create("Banner");
    banner->AddComponent<Popup>();
    const int id = SceneDump::AddDescriber([](const Component& c, std::string& text, nlohmann::ordered_json& parts) {
        if (!dynamic_cast<const Popup*>(&c)) return false;
        text += " state=bigwin";
        parts["state"] = "bigwin";
        return true;
    });
    EXPECT_EQ(SceneDump::Text(banner), "Banner (0,0) state=bigwin\n");
    SceneDump::RemoveDescriber(id);
    EXPECT_EQ(SceneDump::Text(banner), "Banner (0,0)\n");
}

} // namespace
} // namespace engine
