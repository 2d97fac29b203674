/*
 * Measures the screen's shape and adapts layouts to it by interpolating between two reference
 * values. GetRatioIndex finds the reference entry for a ratio, per is the fraction of the way to
 * the next one, and Rate turns percentages into a fraction. Setters taking a rate add 1 to it, so
 * 0 means unchanged. Some setters replace a value and others build on the current one, so
 * repeating a call can compound.
 */
#include "core/scene/UtilScreen.h"

#include "core/text/TextFormat.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::Lib {

float UtilScreen::GetRatio() {
    const float h = static_cast<float>(engine::Screen::height());
    return h > 0 ? static_cast<float>(engine::Screen::width()) / h : 0.0f;
}

float UtilScreen::GetUIWidth() {
    // Gives the width in ninths of the height: 1920 by 1080 is 1920 / 120 = 16. A zero height
    // gives 0.
    const float ninth = static_cast<float>(engine::Screen::height()) / 9.0f;
    return ninth > 0 ? static_cast<float>(engine::Screen::width()) / ninth : 0.0f;
}

// The norms are widths for a height of 9 and must ascend, since the loop stops at the first one
// above the ratio. With {12, 16, 18} and a ratio of 1.9, 16 / 9 fits and 18 / 9 does not, so the
// index is 1.
int UtilScreen::GetRatioIndex(const std::vector<float>& norms, float ratio) {
    if (norms.empty() || ratio < norms[0] / 9.0f) return 0;
    int index = 0;
    for (std::size_t i = 0; i < norms.size(); ++i) {
        if (norms[i] / 9.0f > ratio) break;
        index = static_cast<int>(i);
    }
    return index;
}

float UtilScreen::GetLayoutVal(float normval, float nextval, float per) {
    if (nextval - normval == 0) return normval;
    // per is not clamped, so a value outside 0 to 1 extrapolates. From 10 to 20, 0.25 gives 12.5.
    return normval + (nextval - normval) * per;
}

float UtilScreen::Rate(float normrate, float nextrate, float per) {
    // Percentages become fractions here: 10 and 20 with per 0.5 give 0.15.
    const float n = normrate * 0.01f, x = nextrate * 0.01f;
    return x - n == 0 ? n : n + (x - n) * per;
}

void UtilScreen::SetLayout(engine::RectTransform* trans, float objrate) {
    if (!trans) {
        engine::Log::Warning("top layout trans is null");
        return;
    }
    engine::Vector3 s = trans->localScale();
    // Replaces the x scale, so repeated calls agree; the Transform overload multiplies it and
    // compounds.
    s.x = 1 + objrate;
    trans->SetLocalScale(s);
}

void UtilScreen::SetLayout(engine::Transform* trans, float objrate) {
    if (!trans) {
        engine::Log::Warning("top layout trans is null");
        return;
    }
    engine::Vector3 s = trans->localScale();
    s.x *= 1 + objrate;
    trans->SetLocalScale(s);
}

void UtilScreen::SetLayoutRate(engine::RectTransform* trans, float normrate, float nextrate, float per) {
    const float r = Rate(normrate, nextrate, per);
    // A rate of zero or below leaves the transform untouched, so this path only widens.
    if (r > 0) SetLayout(trans, r);
}

void UtilScreen::SetLayoutRate(engine::Transform* trans, float normrate, float nextrate, float per) {
    const float r = Rate(normrate, nextrate, per);
    if (r > 0) SetLayout(trans, r);
}

void UtilScreen::SetLayoutUI(engine::RectTransform* trans, float objrate) {
    if (!trans) {
        engine::Log::Warning("layout trans is null");
        return;
    }
    const engine::Vector2 size = trans->sizeDelta();
    trans->SetSizeDelta({size.x * (1 + objrate), size.y});
}

void UtilScreen::SetLayoutUI(engine::RectTransform* trans, float normrate, float nextrate, float per) {
    // No sign test here: a rate of -0.1 narrows the element to 0.9 of its width.
    SetLayoutUI(trans, Rate(normrate, nextrate, per));
}

void UtilScreen::SetLayoutPos(engine::Transform* trans, float objpos) {
    const engine::Vector3 p = trans->localPosition();
    // Replaces x and sets z to 0; trans must not be null.
    trans->SetLocalPosition({objpos, p.y, 0});
}

void UtilScreen::SetLayoutPosRate(engine::RectTransform* trans, float rate) {
    const engine::Vector2 p = trans->anchoredPosition();
    trans->SetAnchoredPosition({p.x * (1 + rate), p.y});
}

void UtilScreen::SetLayoutUIPos(engine::RectTransform* trans, engine::RectTransform*, float objrate, float diff) {
    const engine::Vector3 p = trans->localPosition();
    // Adds to the current x, so each call moves it again: a diff of 50 at rate 0.2 shifts it by
    // 60.
    trans->SetLocalPosition({p.x + (1 + objrate) * diff, p.y, 0});
}

float UtilScreen::GetUiPosition(engine::RectTransform* trans) {
    float x = 0;
    for (engine::Transform* t = trans; t; t = t->parent()) {
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        if (!rt) break; // the climb ends at the first parent that is not a UI element
        x += rt->anchoredPosition().x;
    }
    return x;
}

void UtilScreen::SetLayoutPos_old(engine::Transform* trans, float objpos) {
    const engine::Vector3 p = trans->localPosition();
    trans->SetLocalPosition({p.x + objpos, p.y, 0});
}

void UtilScreen::FixScreen() {
    constexpr float k169 = 1.7777778f;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // Cuts whichever side exceeds 16:9, truncating to whole pixels: 2400 by 1080 becomes 1920 by
    // 1080, and 1200 by 900 becomes 1200 by 675.
    if (GetRatio() > k169) {
        const int nw = static_cast<int>(static_cast<float>(h) * k169);
        engine::Screen::SetResolution(nw, h);
        engine::Log::Info(TextFormat::Format("width changed to {0}", nw));
    } else {
        const int nh = static_cast<int>(static_cast<float>(w) / k169);
        engine::Screen::SetResolution(w, nh);
        engine::Log::Info(TextFormat::Format("height changed to {0}", nh));
    }
}

} // namespace Tarvo::Lib
