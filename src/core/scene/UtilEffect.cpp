#include "core/scene/UtilEffect.h"

#include "engine/object/Engine.h"

#include <algorithm>

namespace Tarvo::Lib {

engine::Routine UtilEffect::Beam(engine::Ref<engine::LineRenderer> line, engine::Vector3 start, engine::Vector3 end,
                                 float rate) {
    float t = rate > 0 ? 0.0f : 1.0f; // a rate that never advances shows the whole beam at once
    for (;;) {
        engine::LineRenderer* l = line.get();
        if (!l) co_return;
        l->SetPositions({start, engine::Lerp(start, end, std::min(t, 1.0f))});
        if (t >= 1.0f) co_return;
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime() * rate;
    }
}

} // namespace Tarvo::Lib
