/*
 * Runs the wheel as cooperating coroutines around the disc's angle. Init turns the winning index
 * into stopPosition and selectedSlot; StartSpin launches SpinRoutine, which awaits wind-up,
 * constant phase, slow-down and landing in that order while the light and pointer routines run
 * beside it. A skip replaces SpinRoutine with SkipRoutine, and both paths close through Landing
 * and Finish. Init has to come before each spin, since the constant phase measures its distance
 * from a disc that starts near 0.
 */
#include "shared_ui/wheel/Wheel2.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/text/UtilString.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/wheel/WheelFades.h"
#include "shared_ui/wheel/WheelGeometry.h"
#include "shared_ui/wheel/WheelParts.h"
#include "shared_ui/widgets/SpriteButton.h"

namespace Tarvo::Lib {

namespace {

using WheelParts::At;
using WheelParts::Show;
using WheelParts::SmoothDt;

// Slower than this per frame, a skip would not save the player any time.
constexpr float kSkipMinTurn = 10.0f;

} // namespace

// --- Angles ---

float Wheel2::Angle() const { return WheelParts::DiscAngle(rainbow.get()); }

void Wheel2::SetAngle(float degrees) { WheelParts::SetDiscAngle(rainbow.get(), degrees); }

// Keeps the signed step in rot.z, where SkipButton and SkipRoutine read the current speed.
// SetAngle alone leaves rot.z as it was.
void Wheel2::Turn(float degrees) {
    SetAngle(Angle() + degrees);
    rot.z = degrees;
}

void Wheel2::Reset() { SetAngle(0); }

std::string Wheel2::SizeSuffix(int value) { return WheelGeometry::SizeSuffix(value); }

float Wheel2::Diff(float a, float b) const { return WheelGeometry::Diff(a, b, unitAngle); }

void Wheel2::SetSkipActive(bool active) {
    if (SpriteButton* b = skipButton.get()) b->SetIsActive(active);
}

bool Wheel2::SkipActive() const {
    const SpriteButton* b = skipButton.get();
    return b && b->IsActive();
}

// --- Init ---

void Wheel2::Init(int resultValue) {
    for (const auto& hit : hitImages) Show(hit.get(), false);
    Show(lightGroup1.get(), false);
    Show(lightGroup2.get(), false);
    if (engine::SpriteRenderer* caption = SpinText.get()) caption->SetColor(engine::Color::white());
    SetSkipActive(false);

    int result = resultValue;
    if (resultSlot >= 0) {
        result = resultSlot;
        resultSlot = -1;
    }
    // The segment width must be known before LandingAngle uses it: 10 amounts give 36 degrees, so
    // a coin segment at index 3 with startSlot 0 lands at 108. Without amounts the configured
    // width stays.
    const int n = static_cast<int>(amounts.size());
    if (n > 0) unitAngle = 360.0f / static_cast<float>(n);
    spinSpeed = wheelSpeed * 360.0f;
    SetAngle(0);
    // Kept as the plain index even when two equal prize segments share a landing on their border,
    // because the hit image is looked up by it.
    selectedSlot = result;
    stopPosition = WheelGeometry::LandingAngle(amounts, result, startSlot, unitAngle);

    for (int i = 0; i < static_cast<int>(numbers.size()); ++i) {
        engine::Text* label = At(numbers, i);
        engine::GameObject* picture = At(slotItemImages, i);
        const int amount = i < n ? amounts[static_cast<std::size_t>(i)] : 0;
        if (amount < 1) {
            if (label) label->gameObject()->SetActive(false);
            Show(picture, true);
            continue;
        }
        if (label) {
            label->gameObject()->SetActive(true);
            std::string text = fullText ? UtilString::MoneyFormat(amount) : UtilString::BigMoneyFormat(amount, 4);
            label->alignment = text.size() > 5 ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleCenter;
            label->SetText(std::move(text));
        }
        Show(picture, false);
    }
    // FadeArrow ends with the arrow transparent and switched off, so both have to be undone.
    if (engine::SpriteRenderer* a = arrow.get()) {
        a->gameObject()->SetActive(true);
        a->SetAlpha(1);
    }
    if (engine::SpriteRenderer* s = shadowOther.get()) s->gameObject()->SetActive(false);
}

// --- Start ---

void Wheel2::StartSpin() {
    // The flag is used up at once, so a second tap during the spin does nothing until a caller
    // sets it again.
    if (!spin) return;
    spin = false;
    skipping = false;
    stopping = false;
    engine::Log::Info("spin start");
    // Blink and DimCaption both write the caption's colour, so the blink stops first. Emptying the
    // handle lets BlinkSpin start a new one later.
    if (spinBlinkCor) StopCoroutine(spinBlinkCor);
    spinBlinkCor = {};
    StartCoroutine(DimCaption());
    StartCoroutine(FadeArrow());
    if (pointer) pointerCor = StartCoroutine(PointerRoutine());
    spinCor = StartCoroutine(SpinRoutine());
}

engine::Routine Wheel2::SpinRoutine() {
    lightCor = StartCoroutine(LightRoutine());
    co_await WindUp();
    SoundManager::PlayCode(PlayType::Sound_Wheel);
    SetSkipActive(true);
    co_await ConstantPhase();
    SoundManager::PlayCode(PlayType::Sound_WheelStop);
    stopping = true;
    co_await SlowDown();
    co_await Landing();
    Finish();
}

// Common end of SpinRoutine and SkipRoutine. The lights run through every phase, a skip included,
// until they are stopped here.
void Wheel2::Finish() {
    Show(resultPopup.get(), true);
    if (lightCor) StopCoroutine(lightCor);
    Show(finishEffect.get(), false);
    if (isGoldWheel) EventBag::Trigger(EnumEvent::Ev_EndBoostWheel);
    lightCor = {};
    pointerCor = {};
    currentSpinCor = {};
    spinCor = {};
}

// Turns counter-clockwise, against the spin, to two fifths of a segment: 14.4 degrees for a width
// of 36, about 0.72 seconds. A disc already beyond that angle skips the loop.
engine::Routine Wheel2::WindUp() {
    const float until = unitAngle * 0.4f;
    while (Angle() < until) {
        Turn(20.0f * SmoothDt());
        co_await engine::NextFrame{};
        co_await UtilRoutine::WaitPopup();
    }
}

engine::Routine Wheel2::ConstantPhase() {
    if (wheelRevCount == 0) wheelRevCount = 1;
    // Carries the disc to a little before the landing. With 3 turns and a landing at 108 the
    // distance is 977 degrees: from 14.4 the disc reaches 117.4, less whatever the last step turns
    // too far.
    const float distance = wheelRevCount * 360.0f - stopPosition + 5.0f;
    float turned = 0;
    while (turned < distance) {
        const float step = spinSpeed * SmoothDt();
        Turn(-step);
        turned += step;
        co_await engine::NextFrame{};
        co_await UtilRoutine::WaitPopup();
    }
}

// The speed falls linearly and would reach zero after two seconds, covering about spinSpeed
// degrees: one whole turn at 360, which brings the disc round to the landing again.
engine::Routine Wheel2::SlowDown() {
    float t = 0;
    const float slope = spinSpeed * 0.5f;
    const float window = unitAngle * 0.4f;
    float gap = 0;
    for (;;) {
        const float dt = SmoothDt();
        t += dt;
        const float step = dt * (spinSpeed - t * slope);
        // Under one degree a frame the formula would crawl and, after two seconds, turn the disc
        // backwards, so a fixed degree takes over.
        const bool minimum = step < 1.0f;
        Turn(minimum ? -1.0f : -step);
        co_await engine::NextFrame{};
        co_await UtilRoutine::WaitPopup();
        // The gap counts only at this lowest speed; tested earlier, it could end the loop while
        // the disc still sweeps past the landing fast.
        if (!minimum) continue;
        // Measured the short way round: a landing just below 360 is reached from just above 0.
        gap = WheelGeometry::SignedGap(Angle(), stopPosition);
        if (gap < window) break;
    }
    // The creep: half a degree a frame onto the landing angle, from whichever side the disc is on.
    const float remaining = gap;
    const float dir = remaining > 0 ? -0.5f : 0.5f;
    float crept = 0;
    while (crept < std::fabs(remaining)) {
        Turn(dir);
        crept += 0.5f;
        co_await engine::NextFrame{};
        co_await UtilRoutine::WaitPopup();
    }
    // Half-degree steps can overshoot slightly: a gap of 13.3 takes 27 steps, or 13.5 degrees.
    // Setting the angle removes the difference.
    SetAngle(stopPosition);
}

engine::Routine Wheel2::Landing() {
    SetSkipActive(false);
    if (pointerCor) StopCoroutine(pointerCor);
    pointerCor = {};
    if (engine::GameObject* effect = finishEffect.get()) {
        effect->SetActive(true);
        float length = 0;
        if (const auto* anim = effect->GetComponent<engine::Animator>())
            length = anim->GetCurrentAnimatorStateInfo(0).length;
        co_await engine::WaitForSeconds(length);
        co_await UtilRoutine::WaitPopup();
    }
    co_await UtilRoutine::waithalf;
    co_await UtilRoutine::WaitPopup();
    if (shadowOther) StartCoroutine(FadeInShadow());
    if (engine::GameObject* hit = At(hitImages, selectedSlot)) {
        hit->SetActive(true);
        // A normal wheel announces its end as the flash begins, at least three seconds before the
        // result popup; the gold wheel does so in Finish, after showing the popup.
        if (!isGoldWheel) EventBag::Trigger(EnumEvent::Ev_EndWheel);
        co_await engine::WaitForSeconds(3.0f);
        // Looked up afresh because the object may have gone during the three seconds.
        if (engine::GameObject* still = At(hitImages, selectedSlot)) still->SetActive(false);
    }
}

// --- Skip ---

void Wheel2::SkipButton() {
    if (SkipActive()) SetSkipActive(false);
    // rot.z is negative in a clockwise turn: -12 passes, -6 is too slow, and the wind-up's
    // positive steps are refused as well.
    if (skipping || -rot.z < kSkipMinTurn) return;
    skipping = true;
    SoundManager::type() = PlayType::Sound_WheelStop;
    if (!stopping) EventBag::Invoke(EnumEvent::EvSn_Play);
    // Left running, the old routine would turn the disc against SkipRoutine and reach Landing and
    // Finish a second time.
    if (spinCor) StopCoroutine(spinCor);
    if (currentSpinCor) StopCoroutine(currentSpinCor);
    EventBag::Invoke(EnumEvent::EvSn_Button);
    spinCor = StartCoroutine(SkipRoutine());
}

engine::Routine Wheel2::SkipRoutine() {
    // Full speed until less than half a turn is left, clockwise, to the landing angle.
    float amount = stopPosition - Angle();
    while (amount > -180.0f) amount -= 360.0f;
    // At least 10 after SkipButton's test, so the loop below advances. From 100 to a landing at
    // 108, amount starts at 8 and becomes -352; steps of 12 bring it to -172 after 15 frames.
    const float speed = std::fabs(rot.z);
    while (amount < -180.0f) {
        Turn(-speed);
        amount += speed;
        co_await engine::NextFrame{};
    }
    // Then ease out onto it, two seconds per whole turn.
    const float start = Angle();
    // Angles wrap, so the raw difference can point the wrong way: start 20 and landing 350 give
    // 330, turned into -30 to stay clockwise.
    float rest = stopPosition - start;
    if (rest > 0) rest -= 360.0f;
    // A rest of -172 takes about 0.96 seconds. A rest of 0 gives a duration of 0, and the loop
    // that divides by it is not entered.
    const float duration = -2.0f * rest / 360.0f;
    float t = 0;
    while (t < duration) {
        t += SmoothDt();
        // A quarter sine wave starts fast and flattens out: about 71 percent of the way is done at
        // half time.
        const float k = std::sin(std::min(t / duration, 1.0f) * std::numbers::pi_v<float> * 0.5f);
        SetAngle(start + rest * k);
        co_await engine::NextFrame{};
    }
    SetAngle(stopPosition);
    co_await Landing();
    Finish();
    // Cleared last, so another skip is refused through the landing as well.
    skipping = false;
}

// --- Lights, pointer and looks ---

engine::Routine Wheel2::LightRoutine() {
    while (lightGroup1 && lightGroup2) {
        lightGroup1->SetActive(true);
        lightGroup2->SetActive(false);
        co_await engine::WaitForSeconds(lightBlinkTime);
        co_await UtilRoutine::WaitPopup();
        if (!lightGroup1 || !lightGroup2) break;
        lightGroup1->SetActive(false);
        lightGroup2->SetActive(true);
        co_await engine::WaitForSeconds(lightBlinkTime);
        co_await UtilRoutine::WaitPopup();
    }
}

// Bends the pointer by the disc's angle within the current segment, in two modes. The wind-up
// keeps the disc's angle small; once the clockwise turn passes 0 it wraps to just below 360, and
// the test above 180 switches to passing for the rest of the spin.
engine::Routine Wheel2::PointerRoutine() {
    // Inside the windows only the angle about the axis moves.
    bool passing = false;
    while (engine::Transform* p = pointer.get()) {
        const float a = std::fmod(Angle(), unitAngle);
        if (!passing) {
            if (a > 6 && a < 14) {
                p->SetLocalRotation(WheelGeometry::PointerWindUp(a));
            } else {
                p->SetLocalRotation(0);
                if (Angle() > 180) passing = true;
            }
        } else if (a > 3 && a < 11) {
            p->SetLocalRotation(WheelGeometry::PointerPass(a));
        } else {
            const float now = p->localRotation();
            // Between segments the pointer drops back 5 degrees a frame. Its lift peaks at 75,
            // hence the bound of 76; an angle outside the range goes straight to 0.
            p->SetLocalRotation(now > 0 && now < 76 ? now - 5.0f : 0.0f);
        }
        co_await engine::NextFrame{};
        co_await UtilRoutine::WaitPopup();
    }
}

engine::Routine Wheel2::DimCaption() { return WheelFades::DimCaption(SpinText); }

engine::Routine Wheel2::FadeArrow() { return WheelFades::FadeArrow(arrow); }

engine::Routine Wheel2::FadeInShadow() { return WheelFades::FadeInShadow(shadowOther); }

void Wheel2::BlinkSpin() {
    if (!spin || spinBlinkCor) return;
    spinBlinkCor = StartCoroutine(Blink());
}

engine::Routine Wheel2::Blink() {
    // White to grey and back, a fifth of a second each way.
    float k = 0;
    float dir = 1;
    while (engine::SpriteRenderer* caption = SpinText.get()) {
        k += dir * 5.0f * SmoothDt();
        if (k >= 1) k = 1, dir = -1;
        if (k <= 0) k = 0, dir = 1;
        const float grey = 1.0f - 0.5f * k;
        caption->SetColor({grey, grey, grey, caption->color().a});
        co_await engine::NextFrame{};
        co_await UtilRoutine::WaitPopup();
    }
}

engine::Routine Wheel2::Blink1() {
    float k = 0;
    float dir = 1;
    while (engine::SpriteRenderer* caption = SpinText.get()) {
        k += dir * 5.0f * SmoothDt();
        if (k >= 1) k = 1, dir = -1;
        if (k <= 0) k = 0, dir = 1;
        const float grey = 1.0f - 0.5f * k;
        engine::Material& m = caption->material();
        m.color = {grey, grey, grey, m.color.a};
        co_await engine::NextFrame{};
        co_await UtilRoutine::WaitPopup();
    }
}

// --- Jackpot segments ---

engine::Routine Wheel2::AddJackpot() {
    // With a list of {4, 9} the first call arms, the second marks segment 4, the third segment 9,
    // and later calls return here.
    if (addJackpotCount == static_cast<int>(addJackpotSlotList.size())) co_return;
    if (addJackpotCount == -1) {
        addJackpotCount = 0;
        co_return;
    }
    const int slot = addJackpotSlotList[static_cast<std::size_t>(addJackpotCount)];
    if (slot >= 0 && static_cast<std::size_t>(slot) < slotTypes.size())
        slotTypes[static_cast<std::size_t>(slot)] = EnumWheelSlotType::Jackpot;
    // Stores the position in addJackpotSlotList, not the segment, so the list must stay unchanged
    // until ClearJackpot has read it back.
    addedJackpotSlot.push_back(addJackpotCount);
    if (engine::GameObject* mark = At(additionals, slot)) {
        engine::Transform* t = mark->transform();
        const engine::Vector3 home = t->localPosition();
        t->SetLocalPosition({home.x + 0.2f, home.y + 0.2f, 0});
        t->SetLocalScale({1.5f, 1.5f, 1.5f});
        mark->SetActive(true);
        engine::Tweens::LocalMove(t, home, 1.0f).SetEase(engine::Ease::InExpo);
        co_await engine::Tweens::Scale(t, 1.0f, 1.0f).SetEase(engine::Ease::InExpo);
    }
    // Advanced only after the animation: a caller must let one call finish before the next, or the
    // same segment is marked twice.
    ++addJackpotCount;
    co_await engine::WaitForSeconds(0.2f);
    co_await UtilRoutine::WaitPopup();
}

void Wheel2::ClearJackpot() {
    for (const int entry : addedJackpotSlot) {
        if (entry < 0 || static_cast<std::size_t>(entry) >= addJackpotSlotList.size()) continue;
        const int slot = addJackpotSlotList[static_cast<std::size_t>(entry)];
        Show(At(additionals, slot), false);
        if (slot < 0 || static_cast<std::size_t>(slot) >= slotTypes.size()) continue;
        const int amount = static_cast<std::size_t>(slot) < amounts.size() ? amounts[static_cast<std::size_t>(slot)]
                                                                           : 0;
        // Restores the type from the amount: 1 or more is a coin segment, 0 with a picture a
        // ticket segment.
        if (amount >= 1) slotTypes[static_cast<std::size_t>(slot)] = EnumWheelSlotType::Coin;
        else if (amount == 0 && At(slotItemImages, slot))
            slotTypes[static_cast<std::size_t>(slot)] = EnumWheelSlotType::Ticket;
    }
    addedJackpotSlot.clear();
    addJackpotCount = -1;
}

// --- Registration ---

void RegisterWheel2(engine::ComponentRegistry& registry) {
    registry.Register<Wheel2>("Wheel2", [](engine::ComponentBuilder<Wheel2>& b) {
        // The unitAngle registered below matters only while amounts is empty, as Init recomputes
        // it otherwise.
        b.Field("isGoldWheel", &Wheel2::isGoldWheel)
            .Field("resultSlot", &Wheel2::resultSlot)
            .Field("rainbow", &Wheel2::rainbow)
            .Field("arrow", &Wheel2::arrow)
            .Field("fullText", &Wheel2::fullText)
            .Field("numbers", &Wheel2::numbers)
            .Field("slotItemImages", &Wheel2::slotItemImages)
            .Field("additionals", &Wheel2::additionals)
            .Field("hitImages", &Wheel2::hitImages)
            .Field("amounts", &Wheel2::amounts)
            .Field("slotTypes", &Wheel2::slotTypes)
            .Field("shadowOther", &Wheel2::shadowOther)
            .Field("SpinText", &Wheel2::SpinText)
            .Field("pointer", &Wheel2::pointer)
            .Field("lightGroup1", &Wheel2::lightGroup1)
            .Field("lightGroup2", &Wheel2::lightGroup2)
            .Field("finishEffect", &Wheel2::finishEffect)
            .Field("resultPopup", &Wheel2::resultPopup)
            .Field("skipButton", &Wheel2::skipButton)
            .Field("wheelSpeed", &Wheel2::wheelSpeed)
            .Field("wheelRevCount", &Wheel2::wheelRevCount)
            .Field("lightBlinkTime", &Wheel2::lightBlinkTime)
            .Field("unitAngle", &Wheel2::unitAngle)
            .Field("startSlot", &Wheel2::startSlot)
            .Field("addJackpotSlotList", &Wheel2::addJackpotSlotList);
        b.Method("StartSpin", &Wheel2::StartSpin)
            .Method("SkipButton", &Wheel2::SkipButton)
            .Method("BlinkSpin", &Wheel2::BlinkSpin)
            .Method("ClearJackpot", &Wheel2::ClearJackpot)
            .Method("Reset", &Wheel2::Reset);
    });
}

} // namespace Tarvo::Lib
