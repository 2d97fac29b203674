#include "stage_kernel/plots/PlotRock.h"

#include <algorithm>

#include "engine/base/Clock.h"

namespace Tarvo::StageKernel::PlotRock {

namespace {
constexpr const char* kMove = "move";

void Bool(const engine::Ref<engine::Animator>& animator, bool on) {
    if (engine::Animator* a = animator.get()) a->SetBool(kMove, on);
}
} // namespace

engine::Routine Slide(engine::Ref<engine::Transform> rock, engine::Ref<engine::Animator> animator, float unit, int val,
                      float end, bool lower, const bool& stop) {
    engine::Transform* t = rock.get();
    if (!t) co_return;
    float x = t->localPosition().x;
    const float target = x + unit * static_cast<float>(val);
    const float to = lower ? std::max(end, target) : std::min(end, target);
    Bool(animator, true);
    while (lower ? x > to : x < to) {
        // A slide that has reached its end hands the rock to the opening: sliding on would pull it back.
        if (stop) {
            Bool(animator, false);
            co_return;
        }
        x += engine::Time::smoothDeltaTime() * unit;
        engine::Transform* r = rock.get();
        if (!r) co_return;
        engine::Vector3 p = r->localPosition();
        p.x = lower ? std::max(x, to) : std::min(x, to);
        r->SetLocalPosition(p);
        co_await engine::NextFrame{};
    }
    Bool(animator, false);
    if (engine::Transform* r = rock.get()) {
        engine::Vector3 p = r->localPosition();
        p.x = to;
        r->SetLocalPosition(p);
    }
}

engine::Routine MoveEnd(engine::Ref<engine::Animator> animator, engine::Ref<engine::Transform> rock, float lastpos,
                        float rate) {
    engine::Transform* t = rock.get();
    if (!t) co_return;
    const float x0 = t->localPosition().x;
    Bool(animator, true);
    float s = 0;
    for (;;) {
        s += engine::Time::smoothDeltaTime() * rate;
        engine::Transform* r = rock.get();
        if (!r) co_return;
        engine::Vector3 p = r->localPosition();
        p.x = s >= 1 ? lastpos : x0 + s * (lastpos - x0);
        r->SetLocalPosition(p);
        if (s >= 1) break;
        co_await engine::NextFrame{};
    }
    Bool(animator, false);
}

} // namespace Tarvo::StageKernel::PlotRock
