#pragma once
// One ring cell of a reel, on the kernel's: this engine finds a symbol's still and blurred sprites in the
// stage's symbol pictures, keeps the stage's symbols that never dim, and dims the still image on call.

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/reels/cell/Slot.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Slot : public StageKernel::SlotOn<StageSceneData> {
public:
    engine::Color symbolColor = engine::Color::white();

    // Shows the symbol's still sprite; Change is the same.
    void Init(int symbol);
    void Change(int symbol) { Init(symbol); }
    // The blurred sprite of a symbol scrolling past.
    void ChangeFastSymbol(int symbol);
    // Dims the still image (the stage's transparency) or brings it back over one second; later symbol
    // changes keep the dimming.
    void Transparent(bool transparent);
    void ActionStop();

private:
    void Show(int symbol, bool fast);
};

// Registers Slot for scene descriptions (part of RegisterReelComponents).
void RegisterSlot(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
