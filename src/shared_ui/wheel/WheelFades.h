#pragma once
// The fades the sprite wheels share once the disc turns: the caption greys, the arrow goes, the shadow of
// the other segments comes in. Each runs on unscaled time (a wheel turns while the game is paused) and
// ends quietly when its sprite is gone.

#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace Tarvo::Lib::WheelFades {

// The caption from white down to the turning grey (150/255), then held there.
engine::Routine DimCaption(engine::Ref<engine::SpriteRenderer> caption);
// The arrow out in a tenth of a second, then switched off.
engine::Routine FadeArrow(engine::Ref<engine::SpriteRenderer> arrow);
// The shadow switched on transparent and brought in over one second.
engine::Routine FadeInShadow(engine::Ref<engine::SpriteRenderer> shadow);

} // namespace Tarvo::Lib::WheelFades
