#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/presentation/SceneDump.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Writes "<object>:<message>" for each mouse message its object hears.
struct MouseLog : Component, IMouseHandler {
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(gameObject()->name() + ":" + what); }
    void OnMouseDown() override { Note("down"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseUpAsButton() override { Note("click"); }
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseExit() override { Note("exit"); }
    void OnMouseDrag() override { Note("drag"); }
};

// A 1000 x 1000 screen; the main camera at the origin shows 10 x 10 world units, so screen (500, 500)
// is world (0, 0) and one world unit is 100 pixels.
struct World {
    Engine e{Engine::Options{1.0f / 60.0f, 1000, 1000}};
    std::vector<std::string> log;

    World() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
    }
    template <class C = BoxCollider2D>
    C* Make(const std::string& name, Vector3 at, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(at);
        go->AddComponent<MouseLog>()->log = &log;
        return go->AddComponent<C>();
    }
    static Vector2 Screen(Vector2 world) { return {500 + world.x * 100, 500 + world.y * 100}; }
    void TapWorld(Vector2 world) {
        e.input().Tap(Screen(world));
        e.Step();
    }
};

TEST(ColliderTaps, ATapReachesOnlyTheFrontColliderWithEveryMessageInOrder) {
    struct Case {
        const char* what;
        void (*arrange)(GameObject* back, GameObject* front);
    };
    const Case cases[] = {
        {"higher sorting order",
         [](GameObject* back, GameObject* front) {
             back->AddComponent<SpriteRenderer>()->sortingOrder = 10;
             front->AddComponent<SpriteRenderer>()->sortingOrder = 11;
         }},
        {"sorting order wins over nearness",
         [](GameObject* back, GameObject* front) {
             back->transform()->SetLocalPosition({0, 0, -5});
             front->AddComponent<SpriteRenderer>()->sortingOrder = 1;
         }},
        {"equal sorting: nearer the camera",
         [](GameObject* back, GameObject* front) {
             back->transform()->SetLocalPosition({0, 0, 1});
             front->transform()->SetLocalPosition({0, 0, 0.5f});
         }},
        {"equal sorting and depth: later in the hierarchy", [](GameObject*, GameObject*) {}},
        {"a sorting group above wins over the renderer's own order",
         [](GameObject* back, GameObject* front) {
             back->AddComponent<SpriteRenderer>()->sortingOrder = 50;
             back->AddComponent<SortingGroup>()->sortingOrder = 0;
             front->AddComponent<SpriteRenderer>()->sortingOrder = 1;
         }},
    };
    for (const Case& c : cases) {
        World w;
        auto* back = w.Make("back", {0, 0, 0});
        auto* front = w.Make<CircleCollider2D>("front", {0.4f, 0, 0});
        c.arrange(back->gameObject(), front->gameObject());
        w.TapWorld({0.2f, 0});
        EXPECT_EQ(w.log,
                  (std::vector<std::string>{"front:enter", "front:down", "front:up", "front:click", "front:exit"}))
            << c.what;
    }
}

TEST(ColliderTaps, TheUiKeepsThePointsItCovers) {
    World w;
    w.Make("reel", {0, 0, 0})->size = {4, 4}; // screen 300..700 both ways
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas);
    panel->AddComponent<Image>();
    auto* rt = static_cast<RectTransform*>(panel->transform());
    rt->SetSizeDelta({200, 200}); // screen 400..600 both ways
    int uiClicks = 0;
    auto* button = panel->AddComponent<Button>();
    button->onClick.AddListener([&] { ++uiClicks; });

    w.e.input().Tap({500, 500}); // on the panel
    w.e.Step();
    EXPECT_EQ(uiClicks, 1);
    EXPECT_TRUE(w.log.empty());

    w.e.input().Tap({650, 500}); // beside the panel, still on the reel
    w.e.Step();
    EXPECT_EQ(uiClicks, 1);
    EXPECT_EQ(w.log, (std::vector<std::string>{"reel:enter", "reel:down", "reel:up", "reel:click", "reel:exit"}));

    // A panel that takes no taps lets them through to the collider.
    w.log.clear();
    panel->GetComponent<Image>()->raycastTarget = false;
    w.e.input().Tap({500, 500});
    w.e.Step();
    EXPECT_EQ(uiClicks, 1);
    EXPECT_EQ(w.log.size(), 5u);
    // The game's "over the UI" check stays about the UI only.
    EXPECT_FALSE(w.e.input().IsPointerOverGameObject());
}

TEST(ColliderTaps, ReleasingElsewhereGivesUpWithoutClickAndMovingOffExits) {
    World w;
    w.Make("a", {-2, 0, 0});
    w.Make("b", {2, 0, 0});
    w.e.input().TouchBegin(0, World::Screen({-2, 0}));
    w.e.Step();
    w.e.input().TouchMove(0, World::Screen({2, 0}));
    w.e.Step();
    w.e.input().TouchEnd(0, World::Screen({2, 0}));
    w.e.Step();
    // Drag goes to the pressed object; up too, however far it wandered; no click on either.
    EXPECT_EQ(w.log, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "a:drag", "a:up", "b:exit"}));
}

TEST(ColliderTaps, ShapesAndFiltersDecideWhatAPointHits) {
    World w;
    auto* tri = w.Make<PolygonCollider2D>("tri", {0, 0, 0});
    tri->points = {{0, 0}, {2, 0}, {0, 2}};
    auto* ring = w.Make<CircleCollider2D>("ring", {3, 3, 0});
    ring->radius = 0.5f;
    ring->transform()->SetLocalScale({1, 3, 1}); // stays round: radius 1.5
    auto* box = w.Make("box", {-3, -3, 0});
    box->offset = {1, 0};
    struct Case {
        Vector2 world;
        const char* expected; // "" for nothing
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, "tri"}, {{1.0f, 1.0f}, "tri"} /* on the slanted edge */,
        {{1.2f, 1.2f}, ""},    {{3, 4.4f}, "ring"},
        {{4.4f, 3}, "ring"},   {{4.2f, 4.2f}, ""},
        {{-2, -3}, "box"},     {{-3.6f, -3}, ""} /* the box moved right by its offset */,
    };
    for (const Case& c : cases) {
        Collider2D* hit = Physics2D::OverlapPoint(c.world);
        EXPECT_EQ(hit ? hit->gameObject()->name() : std::string(), c.expected) << c.world.x << "," << c.world.y;
    }
    // Filters: a disabled collider, the "Ignore Raycast" layer and the camera's culling mask.
    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast(World::Screen({-2, -3})), nullptr);
    box->SetEnabled(true);
    box->gameObject()->SetLayer(Physics2D::kIgnoreRaycastLayer);
    EXPECT_EQ(Physics2D::Raycast(World::Screen({-2, -3})), nullptr);
    box->gameObject()->SetLayer(5);
    EXPECT_EQ(Physics2D::Raycast(World::Screen({-2, -3})), box->gameObject());
    Camera::main()->cullingMask = ~(1 << 5);
    EXPECT_EQ(Physics2D::Raycast(World::Screen({-2, -3})), nullptr);
}

TEST(ColliderTaps, ATapByPathReachesTheObjectsMouseMessages) {
    World w;
    w.Make("Wheel", {0, 0, 0});
    w.e.input().TapObject("Wheel");
    w.e.Step();
    EXPECT_EQ(w.log, (std::vector<std::string>{"Wheel:enter", "Wheel:down", "Wheel:up", "Wheel:click", "Wheel:exit"}));
}

TEST(ColliderTaps, TheSceneDumpShowsColliderShapes) {
    World w;
    w.Make("box", {0, 0, 0})->size = {2, 1};
    w.Make<CircleCollider2D>("ball", {1, 0, 0})->radius = 0.25f;
    w.Make<PolygonCollider2D>("tri", {2, 0, 0})->points = {{0, 0}, {1, 0}, {0, 1}};
    const std::string text = SceneDump::Text();
    EXPECT_NE(text.find("box (0,0) collider=box(2x1)"), std::string::npos) << text;
    EXPECT_NE(text.find("ball (1,0) collider=circle(r0.25)"), std::string::npos) << text;
    EXPECT_NE(text.find("tri (2,0) collider=polygon(3)"), std::string::npos) << text;
    const auto json = SceneDump::Json(GameObject::Find("box"));
    EXPECT_EQ(json["parts"]["collider"]["shape"], "box");
    EXPECT_EQ(json["parts"]["collider"]["size"], nlohmann::ordered_json::array({2, 1}));
}

} // namespace
} // namespace engine
