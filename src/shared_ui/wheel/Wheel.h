#pragma once
// The oldest prize wheel: amounts come with Init, every label reads as a size suffix ("1.5 K"), the
// constant phase lasts a number of seconds, and the disc settles exactly on the segment counted from
// angle 0 (its drawn offset never shows). It keeps no spin flag, so it can be started again at any time,
// and it raises no event, waits for no popup and plays no sound.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace engine

namespace Tarvo::Lib {

class Wheel : public engine::Component {
public:
    engine::Ref<engine::Transform> rainbow;
    engine::Ref<engine::Image> arrow;
    std::vector<engine::Ref<engine::Text>> numbers;
    engine::Ref<engine::Image> shadowAll;   // faded out with the arrow
    engine::Ref<engine::Image> shadowOther; // faded in at the stop
    engine::Ref<engine::Image> shadowSpin;  // shown at the spin start
    engine::Ref<engine::Transform> pointer;
    engine::Ref<engine::GameObject> lightGroup1, lightGroup2;
    engine::Ref<engine::GameObject> finishEffect;
    engine::Ref<engine::GameObject> resultPopup;
    engine::RoutineHandle lightCor, pointerCor;
    float wheelRevCount = 3; // seconds of the constant phase
    float lightBlinkTime = 0.2f;
    float unitAngle = 18;
    float targetAngle = 0;
    float stopPosition = 0;
    float spinSpeed = 360;

    void Init(int resultValue, const std::vector<int>& amounts);
    void StartSpin();
    [[nodiscard]] static std::string SizeSuffix(int value);
    [[nodiscard]] float Diff(float a, float b) const;
    [[nodiscard]] float Angle() const;

private:
    friend void RegisterWheel(engine::ComponentRegistry& registry);

    engine::Routine SpinRoutine();
    engine::Routine LightRoutine();
    engine::Routine PointerRoutine();
    engine::Routine FadeOutArrow();
    engine::Routine FadeInShadow();
    void Turn(float degrees);
    void SetAngle(float degrees);
    engine::RoutineHandle spinCor_;
};

void RegisterWheel(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
