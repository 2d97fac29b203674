/*
 * Keeps one car's prize, label and body picture in step; the body and label references are
 * optional, looked up at each use and skipped when empty.
 */
#include "stage_kernel/reels/presentation/Train.h"

#include "core/text/UtilString.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace Tarvo::StageKernel {

void Train::Awake() {
    // A body 3 units wide gives 1.5; with no body, width keeps the value it had.
    if (engine::SpriteRenderer* body = mainBody.get()) width = body->bounds().size().x * 0.5f;
}

void Train::ChangeColor(const engine::Sprite& newSprite) {
    if (engine::SpriteRenderer* body = mainBody.get()) body->SetSprite(newSprite);
}

void Train::Disable() {
    TextOff();
    gameObject()->SetActive(false);
}

engine::Vector3 Train::GetTextPosition() const {
    const engine::TextMesh* text = trainMoneyText.get();
    // Without a label, the car's own position is the answer.
    return text ? text->transform()->position() : transform()->position();
}

void Train::TextOff() {
    if (engine::TextMesh* text = trainMoneyText.get()) text->gameObject()->SetActive(false);
}

void Train::SetMoney(int value) {
    // The amount is kept even with no label to show it, so Money() stays right.
    money_ = value;
    if (engine::TextMesh* text = trainMoneyText.get()) {
        text->SetText(Lib::UtilString::MoneyFormat(value));
        text->gameObject()->SetActive(true);
    }
}

} // namespace Tarvo::StageKernel
