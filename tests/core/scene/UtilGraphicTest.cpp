#include "core/scene/UtilGraphic.h"

#include "core/json/JsonFields.h"
#include "core/scene/UtilEffect.h"
#include "core/scene/UtilSprite.h"

#include "core/json/JsonText.h"
#include "engine/EngineComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tarvo::Lib {
namespace {

using StageScene::EnumGraphicType;
using StageScene::GraphicJson;
using StageScene::TextJson;

// A stage view bundle: a 200 x 100 pixel picture and a template that draws it.
class UtilGraphicTest : public ::testing::Test {
protected:
    UtilGraphicTest() {
        engine::RegisterEngineComponents();
        const auto built = engine::AssetBundle::Build(
            "stage400view", 1,
            {{"view/bg.png.json", engine::AssetType::Sprite, R"({"rect": [0, 0, 200, 100], "pixelsPerUnit": 100})"},
             {"view/coin.json", engine::AssetType::Template,
              R"({"name": "coin", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "view/bg.png"}}]})"}});
        EXPECT_TRUE(built.error.empty()) << built.error;
        auto loaded = engine::AssetBundle::LoadFromMemory(built.bytes, "stage400view.bundle");
        EXPECT_TRUE(loaded.bundle) << loaded.error;
        engine::Assets::Get().AddBundle(loaded.bundle);
        // The template names the picture by its path: it is known once read.
        EXPECT_NE(engine::SpriteAtlas::Current().Load(engine::Assets::Get().resources(), "view/bg.png"), nullptr);
        parent = engine::GameObject::Create("Skin");
        engine::EnsureRectTransform(parent)->SetSizeDelta({1920, 1080});
    }

    static GraphicJson Graphic(const char* name, EnumGraphicType type) {
        GraphicJson g;
        g.name = name;
        g.type = type;
        g.x = 10;
        g.y = -20;
        g.width = 400;
        g.height = 300;
        g.layer = 5;
        return g;
    }

    engine::Engine e;
    engine::GameObject* parent = nullptr;
};

TEST(GraphicRecords, ReadFromTheViewDocument) {
    const auto g = JsonFields::FromJson<GraphicJson>(
        JsonText::Parse(R"({"name": "bg", "type": 2, "x": 1.5, "y": -2, "width": 640, "height": 360, "layer": 3})"),
        "view");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->type, EnumGraphicType::Prefab);
    EXPECT_FLOAT_EQ(g->x, 1.5f);
    EXPECT_EQ(g->layer, 3);
    const auto t = JsonFields::FromJson<TextJson>(
        JsonText::Parse(
            R"({"name": "win", "x": 0, "y": 40, "width": 300, "height": 60, "font": "Bold", "fontSize": 32})"),
        "view");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->font, "Bold");
    EXPECT_EQ(t->fontSize, 32);
    EXPECT_EQ(JsonFields::ToJson(*t).dump(),
              R"({"name":"win","x":0.0,"y":40.0,"width":300.0,"height":60.0,"font":"Bold","fontSize":32})");
}

TEST_F(UtilGraphicTest, UiElementsArePlacedAndSizedByTheirRecord) {
    struct Row {
        const char* name;
        EnumGraphicType type;
    };
    for (const Row& r : {Row{"bg", EnumGraphicType::Image}, Row{"shade", EnumGraphicType::Panel},
                         Row{"coin", EnumGraphicType::Prefab}}) {
        engine::GameObject* go = UtilGraphic::InitGraphic(parent, Graphic(r.name, r.type), "view");
        ASSERT_NE(go, nullptr) << r.name;
        EXPECT_EQ(go->parent(), parent);
        EXPECT_EQ(go->name(), r.name);
        EXPECT_EQ(go->layer(), 5);
        auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
        ASSERT_NE(rt, nullptr) << r.name;
        EXPECT_EQ(rt->sizeDelta(), engine::Vector2(400, 300)) << r.name;
        EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(10, -20)) << r.name;
    }
    auto* image = parent->FindChild("bg")->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite().name, "view/bg.png");
    auto* panel = parent->FindChild("shade")->GetComponent<engine::Image>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->sprite().valid());
    EXPECT_EQ(panel->color().a, 0.0f); // transparent
    // The template's instance is scaled so that what it draws covers the element.
    engine::GameObject* coin = parent->FindChild("coin");
    ASSERT_EQ(coin->childCount(), 1);
    const engine::Vector3 size = UtilSprite::GetChildRendererBounds(coin->GetChild(0)).size();
    EXPECT_NEAR(size.x, 400, 1e-3);
    EXPECT_NEAR(size.y, 300, 1e-3);
}

TEST_F(UtilGraphicTest, MissingPicturesAndTemplatesAreLoggedAndLeaveTheObject) {
    engine::LogCapture log;
    engine::GameObject* image = UtilGraphic::InitGraphic(parent, Graphic("absent", EnumGraphicType::Image), "view");
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->GetComponent<engine::Image>()->sprite().valid());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "view/absent.png"));
    engine::GameObject* prefab = UtilGraphic::InitGraphic(parent, Graphic("absent", EnumGraphicType::Prefab), "view");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->childCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no template view/absent"));
}

TEST_F(UtilGraphicTest, TextIsCentredWithItsFontAndAPlaceholder) {
    TextJson t;
    t.name = "totalWin";
    t.x = 0;
    t.y = 40;
    t.width = 300;
    t.height = 60;
    t.font = "Bold";
    t.fontSize = 32;
    engine::GameObject* go = UtilGraphic::InitText(parent, t, "view");
    auto* text = go->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "$1234");
    EXPECT_EQ(text->font, "view/Bold");
    EXPECT_EQ(text->fontSize, 32);
    EXPECT_EQ(text->alignment, engine::TextAnchor::MiddleCenter);
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->sizeDelta(), engine::Vector2(300, 60));
    EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(0, 40));
}

TEST_F(UtilGraphicTest, SpriteFormDrawsOnTheGivenLayerAndOrder) {
    const float ratioinv = 0.01f; // 100 pixels a unit
    auto* world = engine::GameObject::Create("Reels");
    engine::GameObject* go = UtilGraphic::InitGraphic(world, Graphic("bg", EnumGraphicType::Image), "view", "Reel", 4,
                                                      ratioinv);
    auto* spr = go->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(spr->sprite().name, "view/bg.png");
    EXPECT_EQ(spr->sortingLayerName(), "Reel");
    EXPECT_EQ(spr->sortingOrder, 4);
    // 400 x 300 pixels of a 200 x 100 pixel picture: scale 2 by 3.
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-5);
    EXPECT_NEAR(go->transform()->localScale().y, 3.0f, 1e-5);
    EXPECT_NEAR(go->transform()->localPosition().x, 0.1f, 1e-6);
    EXPECT_NEAR(go->transform()->localPosition().y, -0.2f, 1e-6);

    engine::GameObject* coin = UtilGraphic::InitGraphic(world, Graphic("coin", EnumGraphicType::Prefab), "view", "Reel",
                                                        9, ratioinv);
    auto* inner = coin->GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->sortingOrder, 9);
    const engine::Vector3 size = UtilSprite::GetChildRendererBounds(coin).size();
    EXPECT_NEAR(size.x, 4.0f, 1e-4);
    EXPECT_NEAR(size.y, 3.0f, 1e-4);

    engine::GameObject* empty = UtilGraphic::InitGraphic(world, Graphic("shade", EnumGraphicType::Panel), "view",
                                                         "Reel", 1, ratioinv);
    EXPECT_TRUE(empty->components().size() == 1); // its transform alone
}

struct Host : engine::Component {};

TEST(UtilEffect, BeamRunsFromTheStartToTheEndPoint) {
    engine::Engine e;
    auto* go = engine::GameObject::Create("beam");
    auto* line = go->AddComponent<engine::LineRenderer>();
    auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
    const engine::Vector3 start{-2, 0, 0}, end{2, 1, 0};
    auto h = host->StartCoroutine(UtilEffect::Beam(engine::Ref<engine::LineRenderer>(line), start, end, 2.0f));
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), start); // drawn from nothing
    e.RunFor(0.25);                         // half way at twice a second
    EXPECT_EQ(line->GetPosition(0), start);
    EXPECT_NEAR(line->GetPosition(1).x, 0.0f, 0.1f);
    EXPECT_NEAR(line->GetPosition(1).y, 0.5f, 0.05f);
    e.RunFor(0.3);
    EXPECT_EQ(line->GetPosition(1), end);
    EXPECT_FALSE(h.IsRunning());

    auto h2 = host->StartCoroutine(UtilEffect::Beam(engine::Ref<engine::LineRenderer>(line), start, end, 1.0f));
    e.Destroy(go);
    e.RunFor(0.1);
    EXPECT_FALSE(h2.IsRunning()); // the line went: the beam ends quietly
}

} // namespace
} // namespace Tarvo::Lib
