#pragma once
// The older prize wheel, kept beside Wheel2 with its own rules: half the wind-up speed, a constant phase
// timed by a clock, a slow-down of four seconds without a minimum step, a landing point drawn at random
// within the won segment (across both when a neighbour has the same amount), and a hit image that flashes
// three times. It neither waits for popups nor plays sounds nor can be skipped. After its slow-down it
// creeps onto its drawn landing angle and snaps there, as Wheel2 does, so the disc shows the segment
// that its flash announces.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Input.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "shared_ui/wheel/EnumWheelSlotType.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class SpriteRenderer;
class TextMesh;
class Transform;
} // namespace engine

namespace Tarvo::Lib {

class Wheel1 : public engine::Component, public engine::IMouseHandler {
public:
    int resultSlot = -1;
    engine::Ref<engine::Transform> rainbow;
    engine::Ref<engine::SpriteRenderer> arrow;
    bool fullText = false;
    std::vector<engine::Ref<engine::TextMesh>> numbers;
    std::vector<engine::Ref<engine::GameObject>> slotItemImages;
    std::vector<engine::Ref<engine::GameObject>> additionals;
    std::vector<engine::Ref<engine::GameObject>> hitImages;
    std::vector<int> amounts;
    std::vector<EnumWheelSlotType> slotTypes;
    engine::Ref<engine::SpriteRenderer> shadowOther;
    engine::Ref<engine::SpriteRenderer> SpinText;
    engine::Ref<engine::Transform> pointer;
    engine::Ref<engine::GameObject> lightGroup1, lightGroup2;
    engine::Ref<engine::GameObject> finishEffect;
    engine::Ref<engine::GameObject> resultPopup;
    engine::RoutineHandle lightCor, pointerCor, spinBlinkCor;
    float wheelSpeed = 1;    // the constant phase's clock and the disc both run this many times faster
    float wheelRevCount = 3; // what the constant phase's clock runs up to
    float lightBlinkTime = 0.2f;
    float unitAngle = 18; // from the layout, never recomputed
    int startSlot = 0;
    float targetAngle = 0;  // the landing angle before the random offset
    float stopPosition = 0; // with it
    float spinSpeed = 360;
    bool spin = false;
    std::vector<int> addJackpotSlotList;
    int addJackpotCount = -1;
    std::vector<int> addedJackpotSlot;
    int selectedSlot = 0;

    void Init(int resultValue);
    void StartSpin();
    void ClearJackpot();
    void BlinkSpin();
    engine::Routine AddJackpot();
    void Reset();
    [[nodiscard]] static std::string SizeSuffix(int value);
    [[nodiscard]] float Diff(float a, float b) const;
    [[nodiscard]] float Angle() const;

    void OnMouseUpAsButton() override { StartSpin(); }

private:
    friend void RegisterWheel1(engine::ComponentRegistry& registry);

    engine::Routine SpinRoutine();
    engine::Routine LightRoutine();
    engine::Routine PointerRoutine();
    engine::Routine DimCaption();
    engine::Routine FadeArrow();
    engine::Routine FadeInShadow();
    engine::Routine Blink();
    void Turn(float degrees);
    void SetAngle(float degrees);
};

void RegisterWheel1(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
