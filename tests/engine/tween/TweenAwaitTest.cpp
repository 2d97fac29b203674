#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Mover : Component {
    std::int64_t resumedAt = -1;
    float xWhenResumed = 0;
    Routine Slide(TweenHandle h) {
        co_await h;
        resumedAt = Time::frameCount();
        xWhenResumed = transform()->localPosition().x;
    }
    Routine SlideMade() {
        co_await Tweens::LocalMoveX(transform(), 2, 0.25f);
        resumedAt = Time::frameCount();
        xWhenResumed = transform()->localPosition().x;
    }
};

TEST(TweenAwait, ARoutineGoesOnOnceItsTweenHasCompleted) {
    Engine e;
    auto* m = GameObject::Create("coin")->AddComponent<Mover>();
    m->StartCoroutine(m->SlideMade());
    e.RunFor(0.2);
    EXPECT_EQ(m->resumedAt, -1);
    e.RunFor(0.2);
    EXPECT_GT(m->resumedAt, 0);
    EXPECT_FLOAT_EQ(m->xWhenResumed, 2); // the tween's last value is in
}

TEST(TweenAwait, AKilledOrEmptyTweenLetsTheRoutineGoOn) {
    Engine e;
    auto* m = GameObject::Create("coin")->AddComponent<Mover>();
    TweenHandle h = Tweens::LocalMoveX(m->transform(), 5, 10);
    m->StartCoroutine(m->Slide(h));
    e.RunFrames(3);
    EXPECT_EQ(m->resumedAt, -1);
    h.Kill();
    e.RunFrames(1);
    EXPECT_GT(m->resumedAt, 0);
    EXPECT_LT(m->xWhenResumed, 5);

    auto* n = GameObject::Create("other")->AddComponent<Mover>();
    n->StartCoroutine(n->Slide(TweenHandle{}));
    EXPECT_EQ(n->resumedAt, e.time().frameCount); // at once, inside the start
}

} // namespace
} // namespace engine
