#pragma once
// Colour, fade, fill and anchored-position tweens of sprites, UI graphics (images, texts), canvas groups
// and rect transforms, bound to their targets like every object tween.

#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;

class UiTweens {
public:
    static TweenBuilder Color(SpriteRenderer* r, engine::Color to, float duration);
    static TweenBuilder Color(Graphic* g, engine::Color to, float duration);
    static TweenBuilder Fade(SpriteRenderer* r, float alpha, float duration);
    static TweenBuilder Fade(Graphic* g, float alpha, float duration);
    static TweenBuilder Fade(CanvasGroup* g, float alpha, float duration);
    static TweenBuilder FillAmount(Image* image, float to, float duration);
    static TweenBuilder AnchorPos(RectTransform* t, Vector2 to, float duration);
    static TweenBuilder AnchorPosX(RectTransform* t, float x, float duration);
    static TweenBuilder AnchorPosY(RectTransform* t, float y, float duration);
};

} // namespace engine
