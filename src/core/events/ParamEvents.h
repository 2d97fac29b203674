#pragma once
// Callback lists that scenes set up on pages, popups, bonus games and plots: with one int, two ints, or
// the animator that played.

#include "engine/animation/Animator.h"
#include "engine/ui/PersistentEvent.h"

namespace Tarvo::Lib {

using intParamEvent = engine::PersistentEvent<int>;
using int2ParamEvent = engine::PersistentEvent<int, int>;
using AniParamEvent = engine::PersistentEvent<engine::Animator*>;

} // namespace Tarvo::Lib
