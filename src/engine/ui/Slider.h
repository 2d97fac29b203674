#pragma once
// A value between minValue and maxValue that the player sets by pressing or dragging along the
// slider, while it is interactable. The fill rectangle stretches from the start edge to the value and
// the handle sits at it, both by their anchors. Every change of the value by the player or SetValue
// reaches onValueChanged with the new value; a change of the range clamps the value silently.

#include "engine/object/Input.h"
#include "engine/ui/PersistentEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    Slider() = default;

    [[nodiscard]] float minValue() const { return min_; }
    [[nodiscard]] float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    [[nodiscard]] bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    [[nodiscard]] SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    [[nodiscard]] float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); tells the listeners when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float n);

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    PersistentEvent<float> onValueChanged;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    bool DumpState(nlohmann::ordered_json& part) const override;

protected:
    void OnEnable() override { ShowValue(); }

private:
    void Set(float v, bool notify);
    void ShowValue();
    void FollowPointer(Vector2 screen);
    [[nodiscard]] float Clamp(float v) const;

    float min_ = 0, max_ = 1;
    bool whole_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0;
};

} // namespace engine
