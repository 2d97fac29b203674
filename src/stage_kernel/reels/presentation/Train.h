#pragma once
// One car of a train of prize cars: its body sprite, the prize shown on it, and half its body width for
// placing cars end to end.

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"

namespace Tarvo::StageKernel {

class Train : public engine::Component {
public:
    int trainID = 0;
    engine::Ref<engine::SpriteRenderer> mainBody;
    engine::Ref<engine::TextMesh> trainMoneyText;
    float width = 0; // half the body's width, world units

    void ChangeColor(const engine::Sprite& newSprite);
    // Hides the prize and the car.
    void Disable();
    [[nodiscard]] engine::Vector3 GetTextPosition() const;
    void TextOff();
    [[nodiscard]] int Money() const { return money_; }
    // Shows the prize with thousands separators.
    void SetMoney(int value);

protected:
    void Awake() override;

private:
    int money_ = 0;
};

} // namespace Tarvo::StageKernel
