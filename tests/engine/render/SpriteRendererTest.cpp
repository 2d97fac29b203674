#include "engine/render/SpriteRenderer.h"
#include "../tween/TweenTestAllocations.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteSkin.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

const Sprite kCell{"cell", "reels", {0, 0, 200, 100}, {0.5f, 0.5f}, 100, {10, 10, 10, 10}};

TEST(SpriteAtlas, MetadataLoadsWholeOrNotAtAll) {
    struct Case {
        const char* what;
        const char* text;
        int count;           // -1: refused
        const char* message; // part of the error
    };
    const Case cases[] = {
        {"list", R"({"sprites": [{"name": "a", "rect": [0, 0, 10, 10]}, {"name": "b", "pixelsPerUnit": 50}]})", 2, ""},
        {"lone sprite named by its path", R"({"rect": [0, 0, 64, 64], "pivot": [0.5, 0]})", 1, ""},
        {"zero pixels per unit", R"({"sprites": [{"name": "z", "pixelsPerUnit": 0}]})", -1, "pixelsPerUnit"},
        {"negative size", R"({"sprites": [{"name": "n", "rect": [0, 0, -1, 5]}]})", -1, "rect"},
        {"unknown key", R"({"sprites": [{"name": "ok"}, {"name": "k", "colour": 1}]})", -1, "sprites[1]"},
        {"no name", R"({"sprites": [{"rect": [0, 0, 1, 1]}]})", -1, "needs a \"name\""},
        {"not json", "{", -1, "not a JSON document"},
    };
    for (const Case& c : cases) {
        Engine e;
        auto loaded = SpriteAtlas::Current().LoadJson(c.text, "atlas.json", "Common/portraits/3");
        if (c.count < 0) {
            ASSERT_FALSE(loaded.ok()) << c.what;
            EXPECT_NE(loaded.error().find(c.message), std::string::npos) << loaded.error();
            EXPECT_NE(loaded.error().find("atlas.json"), std::string::npos) << loaded.error();
            EXPECT_EQ(SpriteAtlas::Current().size(), 0u) << c.what;
        } else {
            ASSERT_TRUE(loaded.ok()) << c.what << ": " << loaded.error();
            EXPECT_EQ(loaded.value(), c.count) << c.what;
        }
    }
    Engine e;
    ASSERT_TRUE(SpriteAtlas::Current().LoadJson(R"({"rect": [0, 0, 64, 64]})", "x", "Common/portraits/3").ok());
    ASSERT_TRUE(SpriteAtlas::Current().LoadJson(R"({"name": "Common/portraits/4"})", "y").ok());
    ASSERT_TRUE(SpriteAtlas::Current().LoadJson(R"({"name": "Common/social/1"})", "z").ok());
    EXPECT_EQ(SpriteAtlas::Current().FindAll("Common/portraits/").size(), 2u);
}

TEST(SpriteAtlas, ASpriteResourceIsReadOnceAndKeptUnderItsPath) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tarvo-sprites-" + std::to_string(::getpid()));
    fs::create_directories(root / "Common/portraits");
    std::ofstream(root / "Common/portraits/3.json") << R"({"rect": [0, 0, 128, 128], "pivot": [0.5, 0.5]})";
    std::ofstream(root / "Common/portraits/bad.json") << R"({"rect": "wide"})";
    {
        Engine e;
        Resources resources(root.string());
        LogCapture capture;
        const Sprite* s = SpriteAtlas::Current().Load(resources, "Common/portraits/3");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, "Common/portraits/3");
        EXPECT_EQ(s->size(), (Vector2{1.28f, 1.28f}));
        fs::remove(root / "Common/portraits/3.json");
        EXPECT_EQ(SpriteAtlas::Current().Load(resources, "Common/portraits/3"), s); // kept
        EXPECT_EQ(SpriteAtlas::Current().Load(resources, "Common/portraits/bad"), nullptr);
        EXPECT_EQ(SpriteAtlas::Current().Load(resources, "Common/portraits/none"), nullptr);
        EXPECT_TRUE(capture.Contains("Common/portraits/bad"));
    }
    fs::remove_all(root);
}

TEST(SpriteRenderer, SimpleDrawingTakesTheSpriteSizeAndBoundsFollowTheTransform) {
    Engine e;
    GameObject* go = GameObject::Create("Cell");
    go->transform()->SetLocalPosition({1, 1, 0});
    go->transform()->SetLocalScale({2, 1, 1});
    auto* r = go->AddComponent<SpriteRenderer>();
    EXPECT_EQ(r->bounds().extents, (Vector3{}));
    r->SetSprite(kCell);
    EXPECT_EQ(r->size(), (Vector2{2, 1}));
    Bounds b = r->bounds();
    EXPECT_FLOAT_EQ(b.size().x, 4);
    EXPECT_FLOAT_EQ(b.min().x, -1);
    EXPECT_FLOAT_EQ(b.max().y, 1.5f);
    // A sliced drawing keeps the size it is given.
    r->SetDrawMode(SpriteDrawMode::Sliced);
    r->SetSize({3, 1});
    r->SetSprite(kCell);
    EXPECT_EQ(r->size(), (Vector2{3, 1}));
    EXPECT_FLOAT_EQ(r->bounds().size().x, 6);
}

TEST(SpriteRenderer, BoundsOfSeveralRenderersUnite) {
    Engine e;
    GameObject* train = GameObject::Create("Train");
    float x = 0;
    Bounds all{};
    for (int i = 0; i < 3; ++i, x += 3) {
        GameObject* car = GameObject::Create("Car", train);
        car->transform()->SetLocalPosition({x, 0, 0});
        auto* r = car->AddComponent<SpriteRenderer>();
        r->SetSprite(kCell);
        if (i == 0) all = r->bounds();
        else all.Encapsulate(r->bounds());
    }
    EXPECT_FLOAT_EQ(all.min().x, -1);
    EXPECT_FLOAT_EQ(all.max().x, 7);
    EXPECT_FLOAT_EQ(all.size().y, 1);
}

TEST(Renderer, OwnMaterialIsACopyOthersDoNotSee) {
    Engine e;
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    const Material shared{"Blink", "Sprites/Default", Color::white()};
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    a->material().color = {1, 0, 0, 1};
    EXPECT_EQ(a->material().name, "Blink (Instance)");
    EXPECT_EQ(a->material().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->sharedMaterial().color, Color::white());
    EXPECT_TRUE(a->hasOwnMaterial());
    a->SetSharedMaterials({shared});
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(a->sharedMaterial().name, "Blink");
}

TEST(Renderer, SortingLayerByNameOrIndex) {
    Engine e;
    SortingLayer::SetLayers({"Default", "Back", "Reel", "Frame", "Cell", "Effect", "UI", "Popup", "Top", "Panel"});
    auto* r = GameObject::Create("Cell")->AddComponent<SpriteRenderer>();
    EXPECT_TRUE(r->SetSortingLayerIndex(4));
    EXPECT_EQ(r->sortingLayerName(), "Cell");
    r->SetSortingLayerName("Panel");
    EXPECT_EQ(r->sortingLayerIndex(), 9);
    EXPECT_FALSE(r->SetSortingLayerIndex(10));
    EXPECT_EQ(r->sortingLayerName(), "Panel");
    r->SetSortingLayerName("nowhere");
    EXPECT_EQ(r->sortingLayerIndex(), 0);
    r->sortingOrder += 3;
    EXPECT_EQ(r->sortingOrder, 3);
    SortingLayer::SetLayers({});
    EXPECT_EQ(SortingLayer::layers(), (std::vector<std::string>{"Default"}));
}

TEST(SpriteMask, RefreshCollectsTheRenderersUnderItAgain) {
    Engine e;
    GameObject* window = GameObject::Create("ReelWindow");
    auto* mask = window->AddComponent<SpriteMask>();
    EXPECT_TRUE(mask->renderers().empty());
    GameObject* symbol = GameObject::Create("Symbol", window);
    auto* sr = symbol->AddComponent<SpriteRenderer>();
    GameObject* hidden = GameObject::Create("Hidden", window);
    hidden->SetActive(false);
    hidden->AddComponent<SpriteSkin>();
    EXPECT_EQ(mask->RefreshRenderers(), 2);
    EXPECT_EQ(sr->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    e.Destroy(symbol);
    EXPECT_EQ(mask->renderers().size(), 1u);
    mask->Resize({5, 3});
    EXPECT_EQ(mask->size(), (Vector2{5, 3}));
    mask->SetEnabled(false);
    EXPECT_FALSE(mask->isMasking());
}

// The reels collect their windows' renderers again on every symbol swap, and set the same material
// lists again: once warm, neither allocates, and each still gives what a fresh one would.
TEST(SpriteMask, CollectingAgainAndSettingTheSameListAgainAllocateNothing) {
    Engine e;
    GameObject* window = GameObject::Create("ReelWindow");
    auto* mask = window->AddComponent<SpriteMask>();
    std::vector<SpriteRenderer*> cells;
    for (int i = 0; i < 5; ++i) {
        GameObject* cell = GameObject::Create("Cell" + std::to_string(i), window);
        cells.push_back(cell->AddComponent<SpriteRenderer>());
        GameObject::Create("Frame", cell)->AddComponent<SpriteRenderer>();
    }
    const std::vector<Material> masked{Material("Symbol Mask With A Long Name", "UI/Alpha_Mask With A Long Name"),
                                       Material("Frame Mask", "UI/Alpha_Mask")};
    for (SpriteRenderer* r : cells) r->SetSharedMaterials(masked);
    ASSERT_EQ(mask->RefreshRenderers(), 10);
    test::StartCountingAllocations();
    const int again = mask->RefreshRenderers();
    for (SpriteRenderer* r : cells) r->SetSharedMaterials(masked);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
    EXPECT_EQ(again, 10);
    EXPECT_EQ(mask->renderers().size(), 10u);
    EXPECT_EQ(cells[3]->sharedMaterials(), masked);
    // A shorter list replaces the longer one whole; the instance flag goes with it.
    (void)cells[3]->material();
    cells[3]->SetSharedMaterials(std::vector<Material>{masked[1]});
    EXPECT_FALSE(cells[3]->hasOwnMaterial());
    EXPECT_EQ(cells[3]->sharedMaterials(), std::vector<Material>{masked[1]});
    e.Destroy(cells[0]->gameObject());
    e.Step();
    EXPECT_EQ(mask->RefreshRenderers(), 8);
}

TEST(SpriteSkin, MeshVariantsSwapWithinTheirList) {
    Engine e;
    auto* skin = GameObject::Create("Pet")->AddComponent<SpriteSkin>();
    EXPECT_TRUE(skin->SetMeshVariant("any")); // no list: anything goes
    skin->variants = {"idle", "happy"};
    EXPECT_TRUE(skin->SetMeshVariant("happy"));
    LogCapture capture;
    EXPECT_FALSE(skin->SetMeshVariant("sad"));
    EXPECT_EQ(skin->meshVariant(), "happy");
    EXPECT_TRUE(capture.Contains("has no variant 'sad'"));
}

TEST(LineRenderer, PointsInLocalOrWorldSpace) {
    Engine e;
    GameObject* go = GameObject::Create("Line1");
    go->transform()->SetLocalPosition({10, 0, 0});
    auto* l = go->AddComponent<LineRenderer>();
    l->SetPositionCount(2);
    l->SetPosition(1, {2, 1, 0});
    l->SetPosition(5, {9, 9, 9}); // out of range: ignored
    EXPECT_EQ(l->WorldPosition(1), (Vector3{2, 1, 0}));
    l->useWorldSpace = false;
    EXPECT_EQ(l->WorldPosition(1), (Vector3{12, 1, 0}));
    l->SetWidth(0.2f);
    EXPECT_FLOAT_EQ(l->bounds().size().x, 2.2f);
}

TEST(Image, FillStaysWithinRangeAndNativeSizeFollowsTheSprite) {
    Engine e;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referencePixelsPerUnit = 100;
    GameObject* go = GameObject::Create("Gauge", canvas);
    auto* img = go->AddComponent<Image>();
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
    }
    Sprite s = kCell;
    s.pixelsPerUnit = 50; // drawn at twice its pixels on a canvas of 100
    img->SetSprite(s);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), (Vector2{400, 200}));
    EXPECT_TRUE(img->hasBorder());
}

TEST(Camera, MainIsTheTaggedEnabledCameraAndMapsScreenToWorld) {
    Engine e(Engine::Options{1.0f / 60.0f, 1920, 1080});
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = GameObject::Create("UICamera");
    other->AddComponent<Camera>();
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetLocalPosition({2, 1, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->orthographicSize = 5.4f;
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_NEAR(cam->aspect(), 16.0f / 9.0f, 1e-5f);
    const Vector3 w = cam->ScreenToWorldPoint({1920, 1080, 10});
    EXPECT_NEAR(w.x, 2 + 9.6f, 1e-4f);
    EXPECT_NEAR(w.y, 1 + 5.4f, 1e-4f);
    EXPECT_NEAR(w.z, 0, 1e-5f);
    const Vector3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 1920, 1e-2f);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
} // namespace engine
