#include "engine/tween/Tweens.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Host : Component {};

TEST(ObjectTweens, LocalMoveXFollowsItsEaseAndEndsExactly) {
    Engine e;
    auto* cell = GameObject::Create("cell");
    cell->transform()->SetLocalPosition({0, 5, 0});
    bool done = false;
    Tweens::LocalMoveX(cell->transform(), -60, 1.0f).SetEase(Ease::InQuad).OnComplete([&] { done = true; });
    e.RunFrames(30); // half way: InQuad gives a quarter of the way
    EXPECT_NEAR(cell->transform()->localPosition().x, -15, 0.01);
    EXPECT_FLOAT_EQ(cell->transform()->localPosition().y, 5);
    e.RunFrames(30);
    EXPECT_FLOAT_EQ(cell->transform()->localPosition().x, -60);
    EXPECT_TRUE(done);
}

TEST(ObjectTweens, DefaultEaseIsOutQuad) {
    Engine e;
    auto* go = GameObject::Create("a");
    Tweens::Scale(go->transform(), 2.0f, 1.0f);
    e.RunFrames(30);
    EXPECT_NEAR(go->transform()->localScale().x, 1.75, 0.01); // 1 + 0.75
}

TEST(ObjectTweens, YoyoLoopsComeBack) {
    Engine e;
    auto* go = GameObject::Create("a");
    Tweens::MoveY(go->transform(), 10, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    e.RunFrames(30);
    EXPECT_NEAR(go->transform()->position().y, 10, 1e-3);
    e.RunFrames(15);
    EXPECT_NEAR(go->transform()->position().y, 5, 0.05);
    e.RunFrames(15);
    EXPECT_NEAR(go->transform()->position().y, 0, 1e-3);
}

TEST(ObjectTweens, DestroyedTargetStopsQuietlyAndKillEndsTheRest) {
    Engine e;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    int aCompletes = 0, bCompletes = 0;
    TweenHandle ha = Tweens::LocalMove(a->transform(), {5, 5, 0}, 1).OnComplete([&] { ++aCompletes; });
    Tweens::LocalMove(b->transform(), {5, 5, 0}, 1).OnComplete([&] { ++bCompletes; });
    Tweens::Rotate(b->transform(), 90, 1);
    e.RunFrames(10);
    e.Destroy(a);
    e.RunFrames(60);
    EXPECT_FALSE(ha.IsActive());
    EXPECT_EQ(aCompletes, 0);
    EXPECT_EQ(bCompletes, 1);
    auto* c = GameObject::Create("c");
    int cCompletes = 0;
    Tweens::LocalMoveX(c->transform(), 8, 1).OnComplete([&] { ++cCompletes; });
    Tweens::ScaleX(c->transform(), 3, 1);
    e.RunFrames(5);
    EXPECT_TRUE(Tweens::IsTweening(c->transform()));
    EXPECT_EQ(Tweens::Kill(c->transform(), true), 2);
    EXPECT_FLOAT_EQ(c->transform()->localPosition().x, 8);
    EXPECT_FLOAT_EQ(c->transform()->localScale().x, 3);
    EXPECT_EQ(cCompletes, 1);
    EXPECT_FALSE(Tweens::IsTweening(c->transform()));
}

TEST(ObjectTweens, ARoutineWaitsForATween) {
    Engine e;
    auto* go = GameObject::Create("a");
    auto* host = go->AddComponent<Host>();
    std::int64_t endedAt = -1;
    auto r = [](Transform* t, std::int64_t& out) -> Routine {
        TweenHandle h = Tweens::LocalMoveY(t, 3, 0.5f);
        co_await WaitWhile([h] { return h.IsActive(); });
        out = Engine::Get().time().frameCount;
    };
    host->StartCoroutine(r(go->transform(), endedAt));
    e.RunFrames(40);
    // The tween ends at frame 30's presentation phase; the routine sees it in frame 31's routine phase.
    EXPECT_EQ(endedAt, 31);
}

TEST(ObjectTweens, ShakeRotationPutsTheAngleBack) {
    Engine e;
    auto* go = GameObject::Create("a");
    go->transform()->SetLocalRotation(10);
    Tweens::Manager().SeedShakes(5);
    Tweens::ShakeRotation(go->transform(), 0.5f, 20);
    e.RunFrames(10);
    EXPECT_NE(go->transform()->localRotation(), 10);
    e.RunFrames(30);
    EXPECT_FLOAT_EQ(go->transform()->localRotation(), 10);
}

} // namespace
} // namespace engine
