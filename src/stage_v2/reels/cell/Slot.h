#pragma once
// One ring cell of a reel: the still sprite that scrolls with the reel and shows a symbol, its blurred
// form while the reel runs fast, or nothing (a blank cell that keeps the id of the symbol it stands for).
// A symbol of n cells is drawn by its lowest cell, the sprite raised to cover the n - 1 cells above.

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Slot : public engine::Component {
public:
    int id = 0;       // number of the cell in its ring
    int symbolId = 0; // what the cell shows, or stands for when blank
    engine::Ref<engine::SpriteRenderer> normal;
    int Pre = 0, Next = 0; // neighbours in a spare ring list
    engine::Ref<engine::GameObject> currentActive;
    engine::Color symbolColor = engine::Color::white();
    engine::Ref<engine::Transform> activeParent;

    // Shows the symbol's still sprite; Change is the same.
    void Init(int symbol);
    void Change(int symbol) { Init(symbol); }
    // The blurred sprite of a symbol scrolling past.
    void ChangeFastSymbol(int symbol);
    // Dims the still image (the stage's transparency) or brings it back over one second; later symbol
    // changes keep the dimming.
    void Transparent(bool transparent);
    void SetEmptySlot(int symbol);
    void Nudge(float distance);
    void ActionStop();

private:
    void Show(int symbol, bool fast);
    StageSceneData* Data();
    Lib::GlobalData* Global();

    StageSceneData* sData_ = nullptr;
    Lib::GlobalData* gData_ = nullptr;
};

// Registers Slot for scene descriptions (part of RegisterReelComponents).
void RegisterSlot(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
