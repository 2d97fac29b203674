/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Changes
 * of the value meet in Set, which clamps, stores, redraws through ShowValue and, if asked, tells
 * onValueChanged. A press or drag takes the path through FollowPointer, which turns a screen point
 * into a 0..1 share of the area and hands it to SetNormalizedValue. Changes to the range or
 * direction redraw without an event.
 */
#include "engine/ui/Slider.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <cmath>

namespace engine {

template <>
struct EnumNames<SliderDirection> {
    static const EnumNameList<SliderDirection>& names() {
        static const EnumNameList<SliderDirection> n = {{"LeftToRight", SliderDirection::LeftToRight},
                                                        {"RightToLeft", SliderDirection::RightToLeft},
                                                        {"BottomToTop", SliderDirection::BottomToTop},
                                                        {"TopToBottom", SliderDirection::TopToBottom}};
        return n;
    }
};

namespace {

bool Vertical(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

} // namespace

float Slider::Clamp(float v) const {
    // The limits may be given in reverse order, and std::clamp requires the lower one first.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    // Rounds to the nearest whole number, halves away from zero: 2.4 gives 2 and -2.5 gives -3.
    return whole_ ? std::round(v) : v;
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, false);
    // Needed even when Set finds the value unchanged, since its share of the range has moved: 5 in
    // 0..10 stands at 0.5, but at 0.25 once the maximum is 20.
    ShowValue();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, false);
    ShowValue();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, false);
    ShowValue();
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    // Only the drawing depends on the direction; the value stays.
    ShowValue();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    // Compared after clamping, so dragging on past an end raises no further events.
    if (clamped == value_) return;
    value_ = clamped;
    ShowValue();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it counts as the start.
    if (max_ == min_) return 0;
    // Also holds for a reversed range: 7.5 between a minimum of 10 and a maximum of 0 gives -2.5 /
    // -10 = 0.25.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::ShowValue() {
    const int axis = Vertical(direction_) ? 1 : 0;
    const bool reverse = Reversed(direction_);
    const float n = normalizedValue();
    // Replaces the coordinate along the slider and keeps the other, so both parts span the full
    // 0..1 across it.
    const auto along = [axis](Vector2 v, float a) { return axis == 0 ? Vector2{a, v.y} : Vector2{v.x, a}; };
    if (RectTransform* fill = fillRect.get()) {
        // A share of 0.3 fills 0 to 0.3, or 0.7 to 1 when reversed, growing from the far end.
        Vector2 lo = along({0, 0}, reverse ? 1 - n : 0), hi = along({1, 1}, reverse ? 1 : n);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reverse ? 1 - n : n;
        // Both anchors meet at one point along the slider, so the handle's length there comes from
        // its sizeDelta alone.
        handle->SetAnchors(along({0, 0}, at), along({1, 1}, at));
    }
}

void Slider::FollowPointer(Vector2 screen) {
    // The area the value runs across: the handle's or the fill's parent, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = h->parentRectTransform();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRectTransform();
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    // Without a canvas the screen point cannot be turned into a world point, so the value stays.
    if (!area || !canvas) return;
    const Vector3 local = area->InverseTransformPoint(canvas->ScreenToWorld(screen));
    const Rect r = area->rect();
    const bool vertical = Vertical(direction_);
    const float size = vertical ? r.height : r.width;
    // An area with no length would divide by zero below.
    if (size <= 0) return;
    // The rectangle's origin is its pivot, so its near edge is subtracted first: with r.x = -100,
    // a width of 200 and local.x = -40 the share is 0.3, or 0.7 when reversed.
    float n = vertical ? (local.y - r.y) / size : (local.x - r.x) / size;
    if (Reversed(direction_)) n = 1 - n;
    // Clamps the share, so a pointer beyond either end holds the value at that end.
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    // The value jumps to the pressed point at once; a drag then follows from the pointer's
    // position, not from its delta.
    if (IsInteractable()) FollowPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data.position);
}

void RegisterSlider(ComponentRegistry& registry) {
    registry.Register<Slider>(
        "Slider",
        [](ComponentBuilder<Slider>& b) {
            b.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
            b.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
            b.Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers);
            b.Property("direction", &Slider::direction, &Slider::SetDirection);
            // Setting the value this way clamps and redraws but raises no event.
            b.Property<float>(
                "value", [](const Slider& t) { return t.value(); },
                [](Slider& t, const float& v) { t.SetValueWithoutNotify(v); });
            b.Field("fillRect", &Slider::fillRect).Field("handleRect", &Slider::handleRect);
            b.Field("onValueChanged", &Slider::onValueChanged);
        },
        "Selectable");
}

bool Slider::DumpState(nlohmann::ordered_json& part) const {
    part["slider"] = value_;
    return true;
}

} // namespace engine
