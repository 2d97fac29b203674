#include "stage_v2/reels/cell/Effect.h"

#include "engine/object/GameObject.h"

namespace Tarvo::StageScene_v2::Play {

void Effect::Init(engine::Transform* parent, engine::Vector3 localPosition) {
    if (parent) transform()->SetParent(parent, false);
    transform()->SetLocalPosition(localPosition);
}

void Effect::StartHighlight() {
    isHighlight = true;
    gameObject()->SetActive(true);
}

void Effect::StopHighlight() { isHighlight = false; }

void Effect::ShowBackPanel(bool show) {
    if (engine::GameObject* o = backPanel.get()) o->SetActive(show);
}

} // namespace Tarvo::StageScene_v2::Play
