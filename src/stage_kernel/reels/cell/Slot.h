#pragma once
// One ring cell of a reel as both engines hold it: the still sprite that scrolls with the reel and shows a
// symbol, or nothing (a blank cell that keeps the id of the symbol it stands for). A symbol of n cells is
// drawn by its lowest cell, the sprite raised to cover the n - 1 cells above. Each engine's Slot derives
// from it and adds how a symbol's sprite is found and shown.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel {

class Slot : public engine::Component {
public:
    int id = 0;       // number of the cell in its ring
    int symbolId = 0; // what the cell shows, or stands for when blank
    engine::Ref<engine::SpriteRenderer> normal;
    int Pre = 0, Next = 0; // neighbours in a spare ring list
    engine::Ref<engine::GameObject> currentActive;
    engine::Ref<engine::Transform> activeParent;

    void SetEmptySlot(int symbol);
    void Nudge(float distance);

protected:
    // The global store, found when the cell first needs it.
    Lib::GlobalData* Global();

    Lib::GlobalData* gData_ = nullptr;
};

// A ring cell of the engine whose data hub is `Hub`, found when the cell first needs it.
template <class Hub>
class SlotOn : public Slot {
protected:
    Hub* Data() {
        if (!sData_) sData_ = Hub::Instance();
        return sData_;
    }

    Hub* sData_ = nullptr;
};

} // namespace Tarvo::StageKernel
