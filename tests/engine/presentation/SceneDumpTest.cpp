#include "engine/presentation/SceneDump.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSkin.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

// One object with one component set up by `make`: its line and its JSON parts.
TEST(SceneDump, EachComponentGivesItsOwnPart) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> make;
        int frames;
        const char* text;  // after "Thing (0,0)"
        const char* parts; // "null" when none
    };
    const Case cases[] = {
        {"sprite with colour and order",
         [](GameObject* o) {
             auto* s = o->AddComponent<SpriteRenderer>();
             s->SetSprite(Sprite{"coin", "common", {0, 0, 64, 32}});
             s->SetColor({1, 0.5f, 0.125f, 0.004f});
             s->sortingOrder = -2;
         },
         0, " sprite=coin color=(1,0.5,0.12,0) order=-2", R"({"sprite":"coin","color":[1.0,0.5,0.13,0.0],"order":-2})"},
        {"sprite renderer without a sprite", [](GameObject* o) { o->AddComponent<SpriteRenderer>(); }, 0,
         " sprite=none", R"({"sprite":""})"},
        {"switched-off sprite renderer", [](GameObject* o) { o->AddComponent<SpriteRenderer>()->SetEnabled(false); }, 0,
         "", "null"},
        {"mesh variant",
         [](GameObject* o) {
             auto* k = o->AddComponent<SpriteSkin>();
             k->SetMeshVariant("wide");
         },
         0, " mesh=wide", R"({"mesh":"wide"})"},
        {"line",
         [](GameObject* o) {
             o->transform()->SetLocalPosition({1, 0, 0});
             auto* l = o->AddComponent<LineRenderer>();
             l->useWorldSpace = false;
             l->SetPositions({{0, 0, 0}, {2.345f, -1, 0}});
         },
         0, " line=2", R"({"line":[[1.0,0.0],[3.35,-1.0]]})"},
        {"filled image",
         [](GameObject* o) {
             auto* i = o->AddComponent<Image>();
             i->type = ImageType::Filled;
             i->SetFillAmount(1.0f / 3);
             i->SetColor({0, 0, 0, 1});
         },
         0, " image=none fill=0.33 color=(0,0,0,1)", R"({"image":"","fill":0.33,"color":[0.0,0.0,0.0,1.0]})"},
        {"text with quotes, a break and a colour",
         [](GameObject* o) {
             auto* t = o->AddComponent<Text>();
             t->SetText("BIG \"WIN\"\nx5");
             t->SetColor({1, 1, 0, 1});
         },
         0, " text=\"BIG \\\"WIN\\\"\\nx5\"", R"({"text":"BIG \"WIN\"\nx5","textColor":[1.0,1.0,0.0,1.0]})"},
        {"button", [](GameObject* o) { o->AddComponent<Button>(); }, 0, " button", R"({"button":true})"},
        {"button that cannot be pressed", [](GameObject* o) { o->AddComponent<Button>()->SetInteractable(false); }, 0,
         " button(off)", R"({"button":false})"},
        {"toggle off", [](GameObject* o) { o->AddComponent<Toggle>()->SetIsOnWithoutNotify(false); }, 0, " toggle=off",
         R"({"toggle":false})"},
        {"faded group", [](GameObject* o) { o->AddComponent<CanvasGroup>()->alpha = 0.256f; }, 0, " alpha=0.26",
         R"({"alpha":0.26})"},
        {"opaque group", [](GameObject* o) { o->AddComponent<CanvasGroup>(); }, 0, "", "null"},
        {"particles playing",
         [](GameObject* o) {
             auto* p = o->AddComponent<ParticleSystem>();
             p->emission().rateOverTime = 10;
         },
         60, " particles=10", R"({"particles":10})"},
        {"sound playing",
         [](GameObject* o) {
             auto* a = o->AddComponent<AudioSource>();
             a->SetClip(AudioClip{"bgm_main", 30});
             a->loop = true;
             a->Play();
         },
         30, " sound=bgm_main@0.5", R"({"sound":{"clip":"bgm_main","time":0.5,"loop":true}})"},
        {"music fading under a click",
         [](GameObject* o) {
             auto* a = o->AddComponent<AudioSource>();
             a->SetClip(AudioClip{"bgm_fs", 30});
             a->SetVolume(0.25f);
             a->Play();
             a->PlayOneShot(AudioClip{"click", 1});
         },
         30, " sound=bgm_fs@0.5 volume=0.25 oneShots=click",
         R"({"sound":{"clip":"bgm_fs","time":0.5,"loop":false,"volume":0.25},"oneShots":["click"]})"},
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* o = GameObject::Create("Thing");
        c.make(o);
        e.RunFrames(c.frames);
        const std::string position = c.what == std::string("line") ? "(1,0)" : "(0,0)";
        EXPECT_EQ(SceneDump::Text(o), "Thing " + position + c.text + "\n") << c.what;
        EXPECT_EQ(SceneDump::Json(o)["parts"].dump(), c.parts) << c.what;
    }
}

TEST(SceneDump, JsonPositionsKeepTwoDecimals) {
    Engine e;
    GameObject* o = GameObject::Create("Reel");
    o->transform()->SetLocalPosition({1.2345f, -0.004f, 10});
    EXPECT_EQ(SceneDump::Json(o)["position"].dump(), "[1.23,0.0,10.0]");
    EXPECT_EQ(SceneDump::Text(o), "Reel (1.23,0)\n");
}

// A game component that shows its own state: the default line draws each key.
struct WinBanner : Component {
    bool DumpState(nlohmann::ordered_json& part) const override {
        part["state"] = "bigwin";
        part["scale"] = 1.256f;
        part["lines"] = 3;
        return true;
    }
};

TEST(SceneDump, AComponentOfTheGameGivesItsPartWithoutADescriber) {
    Engine e;
    GameObject* o = GameObject::Create("Banner");
    o->AddComponent<WinBanner>();
    int asked = 0;
    const int id = SceneDump::AddDescriber([&asked](const Component&, std::string&, nlohmann::ordered_json&) {
        ++asked;
        return false;
    });
    EXPECT_EQ(SceneDump::Text(o), "Banner (0,0) state=bigwin scale=1.26 lines=3\n");
    EXPECT_EQ(SceneDump::Json(o)["parts"].dump(), R"({"state":"bigwin","scale":1.26,"lines":3})");
    EXPECT_EQ(asked, 0); // describers are for components that give no part
    SceneDump::RemoveDescriber(id);
}

} // namespace
} // namespace engine
