#pragma once
// One car of the stage-600 train: its body sprite, the prize shown on it, and half its body width for
// placing cars end to end. A row of cars is a TrainArray2D.

#include "core/containers/Array2D.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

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

class TrainArray2D : public Lib::Array2D<engine::Ref<Train>> {
public:
    TrainArray2D() = default;
};

// Registers Train for scene descriptions (part of RegisterReelComponents).
void RegisterTrain(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
