#pragma once
// A line effect: a beam drawn out from a start to an end point. Nothing in the game plays it yet.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/LineRenderer.h"

namespace Tarvo::Lib {

class UtilEffect {
public:
    UtilEffect() = delete;

    // A frame-stepped routine over the line's two end points: the first stays at `start` while the
    // second runs from `start` to `end`, `rate` times the frame time a frame (1: one second), and stops
    // exactly at `end`. The routine ends early, quietly, when the line goes.
    static engine::Routine Beam(engine::Ref<engine::LineRenderer> line, engine::Vector3 start, engine::Vector3 end,
                                float rate);
};

} // namespace Tarvo::Lib
