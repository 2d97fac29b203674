#pragma once
// The rocks of the rock plot: a rock slides along its track as its row's symbols land, and rolls over a
// fixed time to a place (open for the row's bonus, home after it). The rock's animator keeps its bool
// "move" on while the rock is under way. Main thread only; a rock or animator gone ends the work quietly.

#include "engine/animation/Animator.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"

namespace Tarvo::StageKernel::PlotRock {

// Slides the rock by `unit` x `val` from its local x, `unit` a second, held at `end` (`lower`: the track's
// end lies below its start), and set on the end of the slide when it gets there. `stop` is the row's bonus
// mark, read every frame: once the bonus has the rock, the slide lets it go where it stands.
engine::Routine Slide(engine::Ref<engine::Transform> rock, engine::Ref<engine::Animator> animator, float unit, int val,
                      float end, bool lower, const bool& stop);

// Rolls the rock from its local x to `lastpos` in 1 / `rate` seconds, ending exactly there.
engine::Routine MoveEnd(engine::Ref<engine::Animator> animator, engine::Ref<engine::Transform> rock, float lastpos,
                        float rate);

} // namespace Tarvo::StageKernel::PlotRock
