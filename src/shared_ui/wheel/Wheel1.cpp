/*
 * Spins a prize disc to a chosen slot and plays the landing: finish effect, flashing hit image,
 * end event, popup. Init picks the slot and the exact stopping angle and puts the disc back to 0,
 * so it belongs before each StartSpin. StartSpin clears the spin flag, which blocks further starts
 * and further caption blinking until the flag is set again. The jackpot methods work on the slot
 * types beside this, sharing a counter and a list of what was added so that the additions can be
 * undone.
 */
#include "shared_ui/wheel/Wheel1.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/events/EventBag.h"
#include "core/text/UtilString.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextMesh.h"
#include "shared_ui/wheel/WheelFades.h"
#include "shared_ui/wheel/WheelGeometry.h"
#include "shared_ui/wheel/WheelParts.h"

namespace Tarvo::Lib {

namespace {

using WheelParts::At;
using WheelParts::Show;
using WheelParts::SmoothDt;

// Below this per-frame turn the slow-down is over.
constexpr float kStill = 0.3f;

} // namespace

float Wheel1::Angle() const { return WheelParts::DiscAngle(rainbow.get()); }

void Wheel1::SetAngle(float degrees) { WheelParts::SetDiscAngle(rainbow.get(), degrees); }

void Wheel1::Turn(float degrees) { SetAngle(Angle() + degrees); }

void Wheel1::Reset() { SetAngle(0); }

std::string Wheel1::SizeSuffix(int value) { return WheelGeometry::SizeSuffix(value); }

float Wheel1::Diff(float a, float b) const { return WheelGeometry::Diff(a, b, unitAngle); }

void Wheel1::Init(int resultValue) {
    // Blink can be stopped at any shade of grey, so the caption is put back to full white here.
    if (engine::SpriteRenderer* caption = SpinText.get()) caption->SetColor(engine::Color::white());
    // From 0 the wind-up in SpinRoutine has its full way to go; a disc left at its last stop could
    // skip it.
    SetAngle(0);
    int result = resultValue;
    // A resultSlot of 0 or more overrides the caller's result for one Init, then goes back to -1.
    if (resultSlot >= 0) {
        result = resultSlot;
        resultSlot = -1;
    }
    // Kept for the landing, which picks the hit image by it.
    selectedSlot = result;

    const int n = static_cast<int>(amounts.size());
    // With no amounts there is no segment to aim at, and the target falls back to 0.
    targetAngle = n > 0 ? WheelGeometry::SegmentAngle(result, startSlot, n, unitAngle) : 0.0f;
    const auto amountAt = [this](int i) { return amounts[static_cast<std::size_t>(i)]; };
    engine::Random& rnd = engine::Engine::Get().random();
    float offset = 0;
    const bool inRange = result >= 0 && result < n;
    // A neighbour with the same amount counts as one wide segment with this one. The target moves
    // to the border between them and the offset spans both: with 18-degree segments and a target
    // of 90 it becomes 81, and the stop falls between 63 and 99. The lower neighbour is tried
    // first, and slots at the two ends of the list are not compared with each other.
    if (inRange && result > 0 && amountAt(result - 1) == amountAt(result)) {
        targetAngle -= unitAngle * 0.5f;
        offset = rnd.Range(-unitAngle, unitAngle);
    } else if (inRange && result < n - 1 && amountAt(result + 1) == amountAt(result)) {
        targetAngle += unitAngle * 0.5f;
        offset = rnd.Range(-unitAngle, unitAngle);
    } else {
        // Stays inside the slot with a small margin at each border: 8.1 degrees either way in a
        // half-width of 9.
        offset = rnd.Range(-unitAngle * 0.45f, unitAngle * 0.45f);
    }
    stopPosition = targetAngle + offset;
    // Brings a stop below zero round the circle, so -5 becomes 355.
    if (stopPosition < 0) stopPosition += 360.0f;

    for (int i = 0; i < static_cast<int>(numbers.size()); ++i) {
        engine::TextMesh* label = At(numbers, i);
        engine::GameObject* picture = At(slotItemImages, i);
        // Labels beyond the end of amounts count as 0 and take the picture branch.
        const int amount = i < n ? amountAt(i) : 0;
        // A slot shows either its amount or its picture: below 1 the label is hidden and the
        // picture shown, otherwise the reverse.
        if (amount < 1) {
            if (label) label->gameObject()->SetActive(false);
            Show(picture, true);
            continue;
        }
        if (label) {
            label->gameObject()->SetActive(true);
            label->SetText(fullText ? UtilString::MoneyFormat(amount) : UtilString::BigMoneyFormat(amount, true));
        }
        Show(picture, false);
    }
    // The arrow is faded at each spin start, so it is made visible and opaque again for the next
    // one.
    if (engine::SpriteRenderer* a = arrow.get()) {
        a->gameObject()->SetActive(true);
        a->SetAlpha(1);
    }
}

void Wheel1::StartSpin() {
    // Calls made while the flag is off do nothing, so a second press cannot start a second set of
    // routines on the same disc.
    if (!spin) return;
    spin = false;
    // Blink writes the caption's colour each frame and would fight with DimCaption. Clearing the
    // handle lets BlinkSpin start again later.
    if (spinBlinkCor) StopCoroutine(spinBlinkCor);
    spinBlinkCor = {};
    StartCoroutine(DimCaption());
    StartCoroutine(FadeArrow());
    if (pointer) pointerCor = StartCoroutine(PointerRoutine());
    StartCoroutine(SpinRoutine());
}

engine::Routine Wheel1::SpinRoutine() {
    lightCor = StartCoroutine(LightRoutine());
    // Wind-up.
    while (Angle() < unitAngle * 0.4f) {
        Turn(10.0f * SmoothDt());
        co_await engine::NextFrame{};
    }
    // Constant phase: a clock up to the revolution count, then on until the disc nears its segment.
    float clock = 0;
    // The clock and the turn both scale with wheelSpeed, so it changes the duration but not the
    // distance. With a count of 3 and a spinSpeed of 360 the disc makes about three turns: in 3
    // seconds at wheelSpeed 1, in 1.5 at wheelSpeed 2. wheelSpeed must be above 0 for the loop to
    // end.
    while (clock < wheelRevCount) {
        clock += wheelSpeed * SmoothDt();
        Turn(-wheelSpeed * spinSpeed * SmoothDt());
        co_await engine::NextFrame{};
    }
    // wheelSpeed no longer counts here, so the slow-down, which starts from spinSpeed, takes over
    // without a jump in speed.
    while (Diff(Angle(), targetAngle - unitAngle * 0.4f) > unitAngle) {
        Turn(-spinSpeed * SmoothDt());
        co_await engine::NextFrame{};
    }
    // Slow-down: to a stop in four seconds.
    float t = 0;
    const float slope = spinSpeed * 0.25f;
    for (;;) {
        const float dt = SmoothDt();
        t += dt;
        const float step = dt * (spinSpeed - t * slope);
        // The last small step is dropped; the creep below covers what remains.
        if (step < kStill) break;
        Turn(-step);
        co_await engine::NextFrame{};
    }
    if (shadowOther) StartCoroutine(FadeInShadow());
    // Onto the drawn landing point, the short way round.
    const float gap = WheelGeometry::SignedGap(Angle(), stopPosition);
    // A positive gap is closed by turning down, a negative one by turning up.
    const float dir = gap > 0 ? -0.5f : 0.5f;
    // Half a degree per frame, whatever the frame time. A gap of 3.2 takes seven frames and 3.5
    // degrees; setting the angle afterwards removes the extra 0.3.
    for (float crept = 0; crept < std::fabs(gap); crept += 0.5f) {
        Turn(dir);
        co_await engine::NextFrame{};
    }
    SetAngle(stopPosition);

    // Landing.
    if (pointerCor) StopCoroutine(pointerCor);
    // The pointer is released once the disc stands still, since its routine does not end by
    // itself.
    pointerCor = {};
    if (engine::GameObject* effect = finishEffect.get()) {
        effect->SetActive(true);
        float length = 0;
        if (const auto* anim = effect->GetComponent<engine::Animator>())
            length = anim->GetCurrentAnimatorStateInfo(0).length;
        co_await engine::WaitForSeconds(length);
    }
    co_await engine::WaitForSeconds(0.5f);
    // Ev_EndWheel is raised inside this branch, so listeners depend on hitImages having an object
    // for selectedSlot. The two flashes take two seconds, the event comes with the third, and the
    // popup follows a second later.
    if (engine::GameObject* hit = At(hitImages, selectedSlot)) {
        // Two short flashes, then the third with the end event.
        for (int i = 0; i < 2; ++i) {
            hit->SetActive(true);
            co_await engine::WaitForSeconds(0.5f);
            // The object is looked up again after each wait, because it may have been destroyed in
            // between; the routine then ends here.
            if (!(hit = At(hitImages, selectedSlot))) co_return;
            hit->SetActive(false);
            co_await engine::WaitForSeconds(0.5f);
            if (!(hit = At(hitImages, selectedSlot))) co_return;
        }
        hit->SetActive(true);
        EventBag::Trigger(EnumEvent::Ev_EndWheel);
        co_await engine::WaitForSeconds(1.0f);
        if (engine::GameObject* still = At(hitImages, selectedSlot)) still->SetActive(false);
    }

    Show(resultPopup.get(), true);
    // The lights have blinked through the whole landing and stop once the popup is up.
    if (lightCor) StopCoroutine(lightCor);
    lightCor = {};
    Show(finishEffect.get(), false);
}

engine::Routine Wheel1::LightRoutine() {
    while (lightGroup1 && lightGroup2) {
        lightGroup1->SetActive(true);
        lightGroup2->SetActive(false);
        co_await engine::WaitForSeconds(lightBlinkTime);
        // Both groups are tested again, as either can vanish during the wait.
        if (!lightGroup1 || !lightGroup2) break;
        lightGroup1->SetActive(false);
        lightGroup2->SetActive(true);
        co_await engine::WaitForSeconds(lightBlinkTime);
    }
}

// Rotates the pointer by the disc's place within a segment, in two modes: contact between 6 and 14
// degrees during the wind-up, between 3 and 11 once the disc spins the other way.
engine::Routine Wheel1::PointerRoutine() {
    bool passing = false;
    while (engine::Transform* p = pointer.get()) {
        const float a = std::fmod(Angle(), unitAngle);
        if (!passing) {
            if (a > 6 && a < 14) {
                p->SetLocalRotation(WheelGeometry::PointerWindUp(a));
            } else {
                p->SetLocalRotation(0);
                // The wind-up stays at small angles, so a reading above 180 means the disc has
                // turned back through 0. At 355 with 18-degree segments the remainder is 13, still
                // in the wind-up range, so the switch waits for a later frame.
                if (Angle() > 180) passing = true;
            }
        } else if (a > 3 && a < 11) {
            p->SetLocalRotation(WheelGeometry::PointerPass(a));
        } else {
            const float now = p->localRotation();
            // Falls back 5 degrees a frame and ends at exactly 0: from 4 it goes past zero, fails
            // the range test on the next frame and is set to 0.
            p->SetLocalRotation(now > 0 && now < 76 ? now - 5.0f : 0.0f);
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine Wheel1::DimCaption() { return WheelFades::DimCaption(SpinText); }

engine::Routine Wheel1::FadeArrow() { return WheelFades::FadeArrow(arrow); }

engine::Routine Wheel1::FadeInShadow() { return WheelFades::FadeInShadow(shadowOther); }

void Wheel1::BlinkSpin() {
    // The held handle doubles as the sign that blinking is under way, so repeated calls do not
    // stack routines.
    if (!spin || spinBlinkCor) return;
    spinBlinkCor = StartCoroutine(Blink());
}

// Swings the caption between white and half grey, 0.2 seconds each way. k is clamped at both ends
// before the direction turns, so a long frame cannot push the shade out of range; alpha is left as
// it was.
engine::Routine Wheel1::Blink() {
    float k = 0;
    float dir = 1;
    while (engine::SpriteRenderer* caption = SpinText.get()) {
        k += dir * 5.0f * SmoothDt();
        if (k >= 1) k = 1, dir = -1;
        if (k <= 0) k = 0, dir = 1;
        const float grey = 1.0f - 0.5f * k;
        caption->SetColor({grey, grey, grey, caption->color().a});
        co_await engine::NextFrame{};
    }
}

// Turns one listed slot into a jackpot per call. From -1 the first call merely sets the counter to
// 0. With the list {4, 9} the second call changes slot 4, the third slot 9, and later calls do
// nothing. The counter moves on after the animation, so calls must run one after another, or two
// would take the same entry.
engine::Routine Wheel1::AddJackpot() {
    if (addJackpotCount == static_cast<int>(addJackpotSlotList.size())) co_return;
    if (addJackpotCount == -1) {
        addJackpotCount = 0;
        co_return;
    }
    const int slot = addJackpotSlotList[static_cast<std::size_t>(addJackpotCount)];
    if (slot >= 0 && static_cast<std::size_t>(slot) < slotTypes.size())
        slotTypes[static_cast<std::size_t>(slot)] = EnumWheelSlotType::Jackpot;
    // Stores the position in addJackpotSlotList, not the slot number; ClearJackpot translates it
    // back. It is stored before the animation, so a mark still moving is already on record.
    addedJackpotSlot.push_back(addJackpotCount);
    if (engine::GameObject* mark = At(additionals, slot)) {
        engine::Transform* t = mark->transform();
        // The resting place is read before the mark is shifted, and the tween brings it back
        // there. Reading it while the mark is still moving would take a displaced point for home.
        const engine::Vector3 home = t->localPosition();
        t->SetLocalPosition({home.x + 0.2f, home.y + 0.2f, 0});
        t->SetLocalScale({1.5f, 1.5f, 1.5f});
        mark->SetActive(true);
        engine::Tweens::LocalMove(t, home, 1.0f).SetEase(engine::Ease::InExpo);
        // Both tweens last one second and run together, so waiting for the scale covers the move
        // as well.
        co_await engine::Tweens::Scale(t, 1.0f, 1.0f).SetEase(engine::Ease::InExpo);
    }
    ++addJackpotCount;
    co_await engine::WaitForSeconds(0.2f);
}

// Takes back the added jackpots. The former types were not saved, so they are worked out again: an
// amount of 1 or more gives Coin, an amount of 0 with a picture gives Ticket, and anything else
// keeps its type.
void Wheel1::ClearJackpot() {
    for (const int entry : addedJackpotSlot) {
        if (entry < 0 || static_cast<std::size_t>(entry) >= addJackpotSlotList.size()) continue;
        const int slot = addJackpotSlotList[static_cast<std::size_t>(entry)];
        Show(At(additionals, slot), false);
        if (slot < 0 || static_cast<std::size_t>(slot) >= slotTypes.size()) continue;
        const std::size_t s = static_cast<std::size_t>(slot);
        const int amount = s < amounts.size() ? amounts[s] : 0;
        if (amount >= 1) slotTypes[s] = EnumWheelSlotType::Coin;
        else if (amount == 0 && At(slotItemImages, slot)) slotTypes[s] = EnumWheelSlotType::Ticket;
    }
    addedJackpotSlot.clear();
    // Back to -1, so the next AddJackpot call again just prepares the counter.
    addJackpotCount = -1;
}

// Registers the fields and methods by name. The run-time values Init works out, such as
// selectedSlot and targetAngle, are not among them.
void RegisterWheel1(engine::ComponentRegistry& registry) {
    registry.Register<Wheel1>("Wheel1", [](engine::ComponentBuilder<Wheel1>& b) {
        b.Field("resultSlot", &Wheel1::resultSlot)
            .Field("rainbow", &Wheel1::rainbow)
            .Field("arrow", &Wheel1::arrow)
            .Field("fullText", &Wheel1::fullText)
            .Field("numbers", &Wheel1::numbers)
            .Field("slotItemImages", &Wheel1::slotItemImages)
            .Field("additionals", &Wheel1::additionals)
            .Field("hitImages", &Wheel1::hitImages)
            .Field("amounts", &Wheel1::amounts)
            .Field("slotTypes", &Wheel1::slotTypes)
            .Field("shadowOther", &Wheel1::shadowOther)
            .Field("SpinText", &Wheel1::SpinText)
            .Field("pointer", &Wheel1::pointer)
            .Field("lightGroup1", &Wheel1::lightGroup1)
            .Field("lightGroup2", &Wheel1::lightGroup2)
            .Field("finishEffect", &Wheel1::finishEffect)
            .Field("resultPopup", &Wheel1::resultPopup)
            .Field("wheelSpeed", &Wheel1::wheelSpeed)
            .Field("wheelRevCount", &Wheel1::wheelRevCount)
            .Field("lightBlinkTime", &Wheel1::lightBlinkTime)
            .Field("unitAngle", &Wheel1::unitAngle)
            .Field("startSlot", &Wheel1::startSlot)
            .Field("spinSpeed", &Wheel1::spinSpeed)
            .Field("addJackpotSlotList", &Wheel1::addJackpotSlotList);
        b.Method("StartSpin", &Wheel1::StartSpin)
            .Method("BlinkSpin", &Wheel1::BlinkSpin)
            .Method("ClearJackpot", &Wheel1::ClearJackpot)
            .Method("Reset", &Wheel1::Reset);
    });
}

} // namespace Tarvo::Lib
