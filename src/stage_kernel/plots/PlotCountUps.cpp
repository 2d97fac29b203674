#include "stage_kernel/plots/PlotCountUps.h"

#include <algorithm>
#include <string>

#include "engine/object/Engine.h"

namespace Tarvo::StageKernel::PlotCountUps {

engine::Routine CollectGaugeText(engine::Ref<engine::Text> text, int start, int end, int max) {
    end = std::min(end, max);
    float elapsed = 0;
    for (;;) {
        engine::Text* t = text.get();
        if (!t) co_return;
        const int value = static_cast<int>(static_cast<float>(start) + elapsed * static_cast<float>(end - start));
        if (value >= end) {
            t->SetText(std::to_string(end) + "/" + std::to_string(max));
            co_return;
        }
        t->SetText(std::to_string(value) + "/" + std::to_string(max));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
}

engine::Routine CollectGaugeMoveX(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate) {
    endpos = std::min(endpos, maxpos);
    while (engine::Transform* t = trans.get()) {
        engine::Vector3 p = t->position();
        if (p.x >= endpos) {
            p.x = endpos;
            t->SetPosition(p);
            co_return;
        }
        p.x += engine::Time::smoothDeltaTime() * rate;
        t->SetPosition(p);
        co_await engine::NextFrame{};
    }
}

engine::Routine CollectGaugeMoveY(engine::Ref<engine::Transform> trans, float endpos, float maxpos, float rate) {
    endpos = std::min(endpos, maxpos);
    while (engine::Transform* t = trans.get()) {
        engine::Vector3 p = t->position();
        if (p.y >= endpos) {
            p.y = endpos;
            t->SetPosition(p);
            co_return;
        }
        p.y += engine::Time::smoothDeltaTime() * rate;
        t->SetPosition(p);
        co_await engine::NextFrame{};
    }
}

} // namespace Tarvo::StageKernel::PlotCountUps
