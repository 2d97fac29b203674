#pragma once
// The prize wheel: a disc of segments that always lands on the segment its caller chose. The caller fills
// `amounts`, calls Init with the winning segment, sets `spin` and then calls StartSpin (or lets the player
// tap the disc). A spin winds back a little, turns whole turns at constant speed, slows down while the
// pointer flicks at each passing segment, creeps onto the landing angle and snaps to it, flashes the won
// segment and announces the end (Ev_EndWheel, or Ev_EndBoostWheel for the gold wheel). The disc is turned
// by per-frame steps, so the turned distance of each phase depends on the frame pacing; the final creep
// and snap make the landing exact at any frame rate. Every phase that turns frame by frame holds while a
// popup is open; a skip's fast turn does not.

#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Input.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "shared_ui/wheel/EnumWheelSlotType.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class SpriteRenderer;
class Text;
class Transform;
} // namespace engine

namespace Tarvo::Lib {

class SpriteButton;

class Wheel2 : public engine::Component, public engine::IMouseHandler {
public:
    bool isGoldWheel = false;
    int resultSlot = -1; // one-shot: the next Init lands here instead
    engine::Ref<engine::Transform> rainbow;
    engine::Ref<engine::SpriteRenderer> arrow;
    bool fullText = false;
    std::vector<engine::Ref<engine::Text>> numbers;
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
    engine::Ref<SpriteButton> skipButton;
    engine::RoutineHandle spinCor, currentSpinCor;
    engine::RoutineHandle lightCor, pointerCor, spinBlinkCor;
    float wheelSpeed = 1;
    float wheelRevCount = 3;
    float lightBlinkTime = 0.2f;
    float unitAngle = 18;
    int startSlot = 0;
    float stopPosition = 0;
    float spinSpeed = 360;
    bool spin = false;
    std::vector<int> addJackpotSlotList;
    int addJackpotCount = -1;
    std::vector<int> addedJackpotSlot;
    int selectedSlot = 0;
    engine::Vector3 rot{}; // z: the disc's last per-frame turn, negative clockwise
    bool skipping = false;
    bool stopping = false;

    // Prepares a landing on segment `resultValue` (an index into `amounts`) and resets the looks.
    void Init(int resultValue);
    // Starts a spin when `spin` is set; otherwise nothing.
    void StartSpin();
    void ClearJackpot();
    // The skip button's click.
    void SkipButton();
    void BlinkSpin();
    // Turns the next segment of `addJackpotSlotList` into a jackpot segment; the first call only arms it.
    engine::Routine AddJackpot();
    void Reset();

    [[nodiscard]] static std::string SizeSuffix(int value);
    [[nodiscard]] float Diff(float a, float b) const;

    // The disc's angle, 0 up to 360 (0 without a disc).
    [[nodiscard]] float Angle() const;

    void OnMouseUpAsButton() override { StartSpin(); }

private:
    friend void RegisterWheel2(engine::ComponentRegistry& registry);

    engine::Routine SpinRoutine();
    engine::Routine WindUp();
    engine::Routine ConstantPhase();
    engine::Routine SlowDown();
    engine::Routine Landing();
    engine::Routine SkipRoutine();
    engine::Routine LightRoutine();
    engine::Routine PointerRoutine();
    engine::Routine DimCaption();
    engine::Routine FadeArrow();
    engine::Routine FadeInShadow();
    engine::Routine Blink();
    engine::Routine Blink1();
    void Finish();

    void Turn(float degrees);
    void SetAngle(float degrees);
    void SetSkipActive(bool active);
    [[nodiscard]] bool SkipActive() const;
};

void RegisterWheel2(engine::ComponentRegistry& registry);

} // namespace Tarvo::Lib
