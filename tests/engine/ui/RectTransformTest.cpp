/*
 * Checks how anchors, pivot, size delta and anchored position turn into a size and a place inside
 * the parent, and how they behave when the parent resizes, changes or is scaled. Most cases use
 * RectFixture, whose 400 x 200 parent has a centred pivot, so its edges lie at x -200 and 200 and
 * at y -100 and 100. Values are read straight after the setters with no engine step between, so
 * the geometry has to be current at once. The last test ties the same rules to the screen through
 * a root canvas.
 */
#include "engine/ui/RectTransform.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

RectTransform* AddRect(GameObject* go) { return EnsureRectTransform(go); }

// A 400 x 200 parent with its pivot in the middle, and a child to place in it.
struct RectFixture {
    // Members are built in this order: the engine before any object, and the parent before the
    // child that hangs under it.
    Engine e;
    GameObject* parentObject = GameObject::Create("Panel");
    RectTransform* parent = AddRect(parentObject);
    GameObject* childObject = GameObject::Create("Child", parentObject);
    RectTransform* child = AddRect(childObject);
    RectFixture() { parent->SetSizeDelta({400, 200}); }
};

TEST(RectTransform, SizeAndPlaceFromAnchorsInTheParent) {
    struct Case {
        const char* what;
        // Size is the anchor span times the parent's size plus sizeDelta: a full stretch with -20
        // gives 400 - 20 = 380. The place is the anchor point plus the anchored position, measured
        // to the pivot.
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        float width, height;
        Vector2 local; // expected local position
    };
    // For the left edge case the anchor is at x -200, so an anchored 5 gives -195. The top right
    // case puts its pivot exactly on the corner (200, 100).
    const Case cases[] = {
        {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, 100, 50, {10, 20}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 400, 200, {0, 0}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, 380, 190, {0, 0}},
        {"left edge, left pivot", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {50, 50}, {5, 0}, 50, 50, {-195, 0}},
        {"top right corner", {1, 1}, {1, 1}, {1, 1}, {30, 30}, {0, 0}, 30, 30, {200, 100}},
        {"horizontal stretch, top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 77}, {0, 0}, 400, 77, {0, 100}},
    };
    for (const Case& c : cases) {
        RectFixture f;
        f.child->SetAnchors(c.anchorMin, c.anchorMax);
        f.child->SetPivot(c.pivot);
        f.child->SetSizeDelta(c.sizeDelta);
        f.child->SetAnchoredPosition(c.anchored);
        EXPECT_FLOAT_EQ(f.child->width(), c.width) << c.what;
        EXPECT_FLOAT_EQ(f.child->height(), c.height) << c.what;
        EXPECT_FLOAT_EQ(f.child->localPosition().x, c.local.x) << c.what;
        EXPECT_FLOAT_EQ(f.child->localPosition().y, c.local.y) << c.what;
        EXPECT_FLOAT_EQ(f.child->parentRect().width, 400) << c.what;
    }
}

TEST(RectTransform, ParentResizeMovesAndResizesStretchedChildren) {
    RectFixture f;
    f.child->SetAnchors({0, 0}, {1, 0});
    f.child->SetPivot({0.5f, 0});
    f.child->SetSizeDelta({0, 40});
    EXPECT_FLOAT_EQ(f.child->localPosition().y, -100);
    // Nothing on the child is touched here. Its width follows the parent to 800, and the bottom
    // edge moves from -100 to -300.
    f.parent->SetSizeDelta({800, 600});
    EXPECT_FLOAT_EQ(f.child->width(), 800);
    EXPECT_FLOAT_EQ(f.child->localPosition().y, -300); // still on the bottom edge
}

TEST(RectTransform, MovingTheLocalPositionMovesTheAnchoredOne) {
    RectFixture f;
    f.child->SetAnchors({0, 0}, {0, 0});
    // The anchor is the lower left corner at (-200, -100), so the anchored position becomes (-150
    // + 200, -80 + 100) = (50, 20).
    f.child->SetLocalPosition({-150, -80, 0});
    EXPECT_FLOAT_EQ(f.child->anchoredPosition().x, 50);
    EXPECT_FLOAT_EQ(f.child->anchoredPosition().y, 20);
}

TEST(RectTransform, OffsetsAndSizeWithCurrentAnchors) {
    RectFixture f;
    f.child->SetAnchors({0, 0}, {1, 1});
    f.child->SetSizeDelta({0, 0});
    // The offsets measure the lower left and upper right corners from their own anchors: 400 - 10
    // - 30 = 360 wide and 200 - 20 - 40 = 140 high.
    f.child->SetOffsetMin({10, 20});
    f.child->SetOffsetMax({-30, -40});
    EXPECT_FLOAT_EQ(f.child->width(), 360);
    EXPECT_FLOAT_EQ(f.child->height(), 140);
    EXPECT_FLOAT_EQ(f.child->offsetMin().x, 10);
    EXPECT_FLOAT_EQ(f.child->offsetMax().y, -40);
    // The anchors stay stretched, so a width of 100 means a size delta of 100 - 400 = -300.
    f.child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(f.child->width(), 100);
}

TEST(RectTransform, AnchoredXAddsUpThroughRectAncestorsOnly) {
    Engine e;
    GameObject* world = GameObject::Create("World"); // a plain transform ends the sum
    world->transform()->SetLocalPosition({1000, 0, 0});
    GameObject* a = GameObject::Create("A", world);
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C", b);
    // The sum is 100 + 20 + 3 = 123; the 1000 of the plain transform above stays out of it.
    AddRect(a)->SetAnchoredPosition({100, 0});
    AddRect(b)->SetAnchoredPosition({20, 5});
    AddRect(c)->SetAnchoredPosition({3, 0});
    EXPECT_FLOAT_EQ(static_cast<RectTransform*>(c->transform())->AnchoredXThroughAncestors(), 123);
}

TEST(RectTransform, ReparentingKeepsTheWorldPlaceOrTheLocalValues) {
    RectFixture f;
    GameObject* other = GameObject::Create("Other");
    RectTransform* o = AddRect(other);
    o->SetLocalPosition({100, 0, 0});
    f.child->SetAnchoredPosition({10, 20});
    // Keeping the world place under a parent at x 100 turns the local x into 10 - 100 = -90.
    f.childObject->SetParent(other, true);
    EXPECT_EQ(f.child->position(), (Vector3{10, 20, 0}));
    EXPECT_FLOAT_EQ(f.child->anchoredPosition().x, -90);
    // Without that flag the local -90 is kept, and as Panel sits at the origin it is also the
    // world x.
    f.childObject->SetParent(f.parentObject, false);
    EXPECT_FLOAT_EQ(f.child->anchoredPosition().x, -90);
    EXPECT_FLOAT_EQ(f.child->position().x, -90);
}

TEST(RectTransform, AddingAnImageGivesTheObjectARectTransformKeepingItsPlace) {
    Engine e;
    GameObject* go = GameObject::Create("Icon");
    go->transform()->SetLocalPosition({5, 6, 7});
    go->AddComponent<Image>();
    // Read after the Image is added, since a transform pointer taken earlier may not be the
    // RectTransform. The z of 7 has to survive too.
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->localPosition(), (Vector3{5, 6, 7}));
}

TEST(RectTransform, WorldCornersFollowScaleAndRotation) {
    RectFixture f;
    f.parentObject->transform()->SetLocalPosition({1000, 500, 0});
    f.child->SetSizeDelta({100, 50});
    f.child->SetLocalScale({2, 2, 1});
    // Scaled by two, the child is 200 x 100 around (1000, 500), from 900 to 1100 across and 450 to
    // 550 up. Corner 0 is the lower left and corner 2 the upper right.
    auto corners = f.child->GetWorldCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 900);
    EXPECT_FLOAT_EQ(corners[0].y, 450);
    EXPECT_FLOAT_EQ(corners[2].x, 1100);
    EXPECT_TRUE(f.child->ContainsWorldPoint({1099, 549, 0}));
    EXPECT_FALSE(f.child->ContainsWorldPoint({1101, 500, 0}));
    // A quarter turn, in degrees, makes it cover 950 to 1050 across and 400 to 600 up.
    f.child->SetLocalRotation(90);
    EXPECT_TRUE(f.child->ContainsWorldPoint({1000, 590, 0})); // the long side now stands upright
    EXPECT_FALSE(f.child->ContainsWorldPoint({1090, 500, 0}));
}

TEST(Canvas, RootCanvasTakesTheScreenSizeOverTheScaleFactor) {
    Engine e(Engine::Options{1.0f / 60.0f, 1280, 720});
    GameObject* root = GameObject::Create("Canvas");
    Canvas* canvas = root->AddComponent<Canvas>();
    EXPECT_EQ(canvas->size(), (Vector2{1280, 720}));
    // The canvas is placed by its centre, so screen coordinates start at the lower left corner.
    EXPECT_EQ(root->transform()->position(), (Vector3{640, 360, 0}));
    GameObject* bar = GameObject::Create("TopBar", root);
    auto* rt = AddRect(bar);
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 77});
    EXPECT_FLOAT_EQ(rt->width(), 1280);
    // The pivot is on the bar's upper edge, so its position is the top of the screen: 360 + 360.
    EXPECT_FLOAT_EQ(rt->position().y, 720);
}

} // namespace
} // namespace engine
