#pragma once
// A plot gauge moved by a script: `amount` of the row's units (a whole gauge is `collectMax` of them),
// half a length unit a second along the gauge's axis, held between empty and full, ending exactly on its
// end. `Row` is the engine's plot row. Main thread only; the row must outlive the routine.

#include <algorithm>

#include "core/util/UtilMath.h"
#include "engine/base/Clock.h"
#include "engine/object/Routine.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarvo::StageKernel::PlotGauge {

template <class Row>
float Length(const Row& row) {
    const engine::SpriteRenderer* g = row.gauge.get();
    if (!g) return 0;
    return row.Horizontal(row.gaugeDirection) ? g->size().x : g->size().y;
}

template <class Row>
void SetLength(Row& row, float length) {
    engine::SpriteRenderer* g = row.gauge.get();
    if (!g) return;
    engine::Vector2 s = g->size();
    (row.Horizontal(row.gaugeDirection) ? s.x : s.y) = std::clamp(length, 0.0f, row.gaugeMax);
    g->SetSize(s);
}

// The length of one of the row's units.
template <class Row>
float Unit(const Row& row) {
    return Lib::UtilMath::Divide(row.gaugeMax, static_cast<float>(row.collectMax), 0.0f);
}

template <class Row>
engine::Routine Move(Row& row, int amount) {
    // Each move runs from the length it found to its own end, half a length unit a second.
    float length = Length(row);
    const float end = std::clamp(length + static_cast<float>(amount) * Unit(row), 0.0f, row.gaugeMax);
    const float dir = end > length ? 1.0f : -1.0f;
    for (;;) {
        length += dir * 0.5f * engine::Time::smoothDeltaTime();
        if ((dir > 0 && length >= end) || (dir < 0 && length <= end)) break;
        SetLength(row, length);
        co_await engine::NextFrame{};
    }
    SetLength(row, end);
}

} // namespace Tarvo::StageKernel::PlotGauge
