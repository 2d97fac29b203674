/*
 * Steps one sprite's colour or alpha per frame in each of three routines, looking the sprite up
 * again before every step. The references are taken by value, since a coroutine outlives the call
 * that started it.
 */
#include "shared_ui/wheel/WheelFades.h"

#include "shared_ui/wheel/WheelParts.h"

#include <algorithm>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarvo::Lib::WheelFades {

namespace {
constexpr float kDimGrey = 150.0f / 255.0f;
using WheelParts::RealDt;
} // namespace

engine::Routine DimCaption(engine::Ref<engine::SpriteRenderer> captionRef) {
    while (engine::SpriteRenderer* caption = captionRef.get()) {
        const engine::Color c = caption->color();
        // Starts from the caption's present red value, so a stopped blink carries on from its
        // grey; 0.5 is already below the floor and goes straight to 150/255.
        const float grey = c.r - RealDt();
        if (grey <= kDimGrey) {
            caption->SetColor({kDimGrey, kDimGrey, kDimGrey, 1});
            break;
        }
        caption->SetColor({grey, grey, grey, c.a});
        co_await engine::NextFrame{};
    }
}

engine::Routine FadeArrow(engine::Ref<engine::SpriteRenderer> arrowRef) {
    float alpha = 1;
    while (engine::SpriteRenderer* a = arrowRef.get()) {
        alpha -= 10.0f * RealDt();
        if (alpha <= 0) {
            a->SetAlpha(0);
            a->gameObject()->SetActive(false);
            break;
        }
        a->SetAlpha(alpha);
        co_await engine::NextFrame{};
    }
}

engine::Routine FadeInShadow(engine::Ref<engine::SpriteRenderer> shadowRef) {
    float alpha = 0;
    if (engine::SpriteRenderer* s = shadowRef.get()) {
        s->gameObject()->SetActive(true);
        s->SetColor({1, 1, 1, 0});
    }
    while (engine::SpriteRenderer* s = shadowRef.get()) {
        // Clamped, so a long frame cannot push alpha past 1.
        alpha = std::min(1.0f, alpha + RealDt());
        s->SetAlpha(alpha);
        if (alpha >= 1) break;
        co_await engine::NextFrame{};
    }
}

} // namespace Tarvo::Lib::WheelFades
