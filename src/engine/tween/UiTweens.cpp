#include "engine/tween/UiTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Getter and setter through a handle, so a tween never writes to a dead target.
template <class T, class V, class Get, class Set>
TweenBuilder Bound(T* target, V to, float duration, Get get, Set set) {
    Ref<T> ref(target);
    if constexpr (std::is_same_v<V, float>) {
        return Tweens::Float(
            target,
            [ref, get] {
                T* t = ref.get();
                return t ? get(*t) : 0.0f;
            },
            [ref, set](float v) {
                if (T* t = ref.get()) set(*t, v);
            },
            to, duration);
    } else if constexpr (std::is_same_v<V, engine::Color>) {
        return Tweens::Colour(
            target,
            [ref, get] {
                T* t = ref.get();
                return t ? get(*t) : engine::Color{};
            },
            [ref, set](engine::Color v) {
                if (T* t = ref.get()) set(*t, v);
            },
            to, duration);
    } else {
        return Tweens::Vector(
            target,
            [ref, get] {
                T* t = ref.get();
                return t ? Vector3(get(*t)) : Vector3{};
            },
            [ref, set](Vector3 v) {
                if (T* t = ref.get()) set(*t, v.xy());
            },
            Vector3(to), duration);
    }
}

} // namespace

TweenBuilder UiTweens::Color(SpriteRenderer* r, engine::Color to, float d) {
    return Bound(
        r, to, d, [](SpriteRenderer& s) { return s.color(); },
        [](SpriteRenderer& s, engine::Color c) { s.SetColor(c); });
}

TweenBuilder UiTweens::Color(Graphic* g, engine::Color to, float d) {
    return Bound(
        g, to, d, [](Graphic& s) { return s.color(); }, [](Graphic& s, engine::Color c) { s.SetColor(c); });
}

TweenBuilder UiTweens::Fade(SpriteRenderer* r, float alpha, float d) {
    return Bound(
        r, alpha, d, [](SpriteRenderer& s) { return s.color().a; }, [](SpriteRenderer& s, float a) { s.SetAlpha(a); });
}

TweenBuilder UiTweens::Fade(Graphic* g, float alpha, float d) {
    return Bound(
        g, alpha, d, [](Graphic& s) { return s.color().a; }, [](Graphic& s, float a) { s.SetAlpha(a); });
}

TweenBuilder UiTweens::Fade(CanvasGroup* g, float alpha, float d) {
    return Bound(
        g, alpha, d, [](CanvasGroup& s) { return s.GetAlpha(); }, [](CanvasGroup& s, float a) { s.SetAlpha(a); });
}

TweenBuilder UiTweens::FillAmount(Image* image, float to, float d) {
    return Bound(
        image, to, d, [](Image& s) { return s.fillAmount(); }, [](Image& s, float a) { s.SetFillAmount(a); });
}

TweenBuilder UiTweens::AnchorPos(RectTransform* t, Vector2 to, float d) {
    return Bound(
        t, to, d, [](RectTransform& s) { return s.anchoredPosition(); },
        [](RectTransform& s, Vector2 v) { s.SetAnchoredPosition(v); });
}

TweenBuilder UiTweens::AnchorPosX(RectTransform* t, float x, float d) {
    return Bound(
        t, x, d, [](RectTransform& s) { return s.anchoredPosition().x; },
        [](RectTransform& s, float v) { s.SetAnchoredX(v); });
}

TweenBuilder UiTweens::AnchorPosY(RectTransform* t, float y, float d) {
    return Bound(
        t, y, d, [](RectTransform& s) { return s.anchoredPosition().y; },
        [](RectTransform& s, float v) { s.SetAnchoredY(v); });
}

} // namespace engine
