#pragma once
// One ring cell of an engine-v1 reel, on the kernel's: the still sprite of a symbol (its blurred sprite
// while the reel scrolls fast), raised over the cells a tall symbol covers. The cell can also carry an
// animated form of its own (action) that it lifts to the stage's animation parent while it plays.

#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "stage_kernel/CircularArray.h"
#include "stage_kernel/CircularList.h"
#include "stage_kernel/reels/cell/EnumSymbolActionType.h"
#include "stage_kernel/reels/cell/Slot.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

using StageKernel::EnumSymbolActionType;

class SlotAction;

class Slot : public StageKernel::SlotOn<StageSceneData> {
public:
    engine::Ref<SlotAction> action;
    engine::Ref<engine::Transform> normalParent;

    // Shows the symbol's still sprite; Change is the same. A symbol the stage does not picture leaves
    // the cell without an image.
    void Init(int symbol);
    void Change(int symbol) { Init(symbol); }
    // The blurred sprite of a symbol scrolling past.
    void ChangeFastSymbol(int symbol);
    void SetEmptySlot(int symbol);
    // Back from an animation: under its own parent again, the animation hidden, the image white.
    void ActionStop();
    // Plays or ends one of the cell's own forms, lifted to the animation parent while it plays.
    void ActionPlay(EnumSymbolActionType type, bool on);

private:
    void Show(int symbol, bool fast);
};

using CircularArray = StageKernel::CircularArray<Slot>;
using CircularList = StageKernel::CircularList<Slot>;

// Registers Slot as "v1:Slot" (part of RegisterStageV1Components).
void RegisterSlot(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play

// A reel's ring in a scene description: its cells.
template <>
struct engine::RecordFields<Tarvo::StageScene::Play::CircularArray> {
    static void Fields(FieldTable<Tarvo::StageScene::Play::CircularArray>& f) {
        f.Field("slots", &Tarvo::StageScene::Play::CircularArray::slots);
    }
};
