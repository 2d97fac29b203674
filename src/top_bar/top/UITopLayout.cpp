// The top bar drawn for one screen shape and fitted to the device's: the game data's table gives, per
// aspect-ratio breakpoint, each column's x and how much it widens. Widths are multiplied, not set, so a
// second run widens again.

#include <cstddef>

#include "core/scene/UtilScreen.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/CustomLayout.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "top_bar/top/UITop.h"

namespace Tarvo::Top {

using Lib::GlobalData;
using Lib::TextFormat;
using Lib::UtilScreen;

namespace {

float At(const std::vector<float>& row, std::size_t c) { return c < row.size() ? row[c] : 0.f; }

void SetX(engine::Transform* t, float x) {
    if (t) UtilScreen::SetLayoutPos(t, x);
}

} // namespace

void UITop::EvTop_Layout() {
    if (!gData) gData = GlobalData::Instance();
    GlobalData& g = gd();
    const float r = UtilScreen::GetRatio();
    if (g.topLayout && !g.topLayout->ratio.empty() && !g.topLayout->objPos.empty() && !g.topLayout->objRate.empty()) {
        const Lib::CustomLayout& lay = *g.topLayout;
        const auto i = static_cast<std::size_t>(UtilScreen::GetRatioIndex(lay.ratio, r));
        if (i + 1 < lay.ratio.size()) {
            const float a = lay.ratio[i] / 9, b = lay.ratio[i + 1] / 9;
            const float p = (r - a) / (b - a); // below the first breakpoint it extrapolates
            const std::vector<float>& pos0 = lay.objPos[std::min(i, lay.objPos.size() - 1)];
            const std::vector<float>& pos1 = lay.objPos[std::min(i + 1, lay.objPos.size() - 1)];
            for (std::size_t c = 0; c < layoutPosObj.size(); ++c) {
                const float x = UtilScreen::GetLayoutVal(At(pos0, c), At(pos1, c), p);
                if (c < layoutObj.size()) SetX(layoutObj[c].get(), x);
                for (const auto& rect : layoutPosObj[c]) SetX(rect.get(), x);
            }
            const std::vector<float>& rate0 = lay.objRate[std::min(i, lay.objRate.size() - 1)];
            const std::vector<float>& rate1 = lay.objRate[std::min(i + 1, lay.objRate.size() - 1)];
            for (std::size_t c = 0; c < layoutRateObj.size(); ++c) {
                for (const auto& rect : layoutRateObj[c]) {
                    if (engine::RectTransform* rt = rect.get())
                        UtilScreen::SetLayoutUI(rt, At(rate0, c), At(rate1, c), p);
                }
            }
        } else {
            const std::vector<float>& pos = lay.objPos.back();
            const std::vector<float>& rate = lay.objRate.back();
            for (std::size_t c = 0; c < layoutPosObj.size(); ++c) {
                for (const auto& rect : layoutPosObj[c]) SetX(rect.get(), At(pos, c));
            }
            for (std::size_t c = 0; c < layoutRateObj.size(); ++c) {
                for (const auto& rect : layoutRateObj[c]) {
                    if (engine::RectTransform* rt = rect.get()) UtilScreen::SetLayoutUI(rt, At(rate, c) / 100);
                }
            }
            for (std::size_t c = 0; c < layoutRatePosObj.size(); ++c) {
                engine::RectTransform* main = c < layoutRateObj.size() && !layoutRateObj[c].empty()
                                                  ? layoutRateObj[c][0].get()
                                                  : nullptr;
                if (!main) continue;
                const float m = UtilScreen::GetUiPosition(main);
                for (const auto& rect : layoutRatePosObj[c]) {
                    engine::RectTransform* rt = rect.get();
                    if (!rt) continue;
                    const float u = UtilScreen::GetUiPosition(rt);
                    const std::string& name = rt->gameObject()->name();
                    engine::Log::Warning(TextFormat::Format("{0} {1}", name, u));
                    engine::Log::Warning(TextFormat::Format("{1} diff {0}", u - m, name));
                    UtilScreen::SetLayoutUIPos(rt, main, At(rate, c) / 100, u - m);
                }
            }
        }
    }
    if (!expProgressSt)
        if (engine::Image* img = expProgress.get())
            expProgressSt = dynamic_cast<engine::RectTransform*>(img->transform());
    if (engine::RectTransform* st = expProgressSt.get()) {
        maxParticlePos = st->width() / 2;
        particleStartPos = maxParticlePos - st->width();
    }
    if (r > g.common.fadeout / 9) {
        engine::RectTransform* left = leftFadeout.get();
        if (left)
            if (engine::Transform* parent = left->parent()) parent->gameObject()->SetActive(true);
        const float extra = UtilScreen::GetUIWidth() - g.common.fadeout;
        if (extra < 0) {
            engine::Log::Error("screen width calculation error");
            return;
        }
        const float height = left ? left->sizeDelta().y : 0.f;
        const float width = extra * 72 * 0.5f;
        if (left) left->SetSizeDelta({width, height});
        if (engine::RectTransform* right = rightFadeout.get()) right->SetSizeDelta({width, height});
    }
}

void UITop::EvTop_Layout1() {
    GlobalData& g = gd();
    if (!g.topLayout || g.topLayout->ratio.empty() || g.topLayout->objPos.empty() || g.topLayout->objRate.empty())
        return;
    const Lib::CustomLayout& lay = *g.topLayout;
    const float r = UtilScreen::GetRatio();
    const auto i = static_cast<std::size_t>(UtilScreen::GetRatioIndex(lay.ratio, r));
    const bool last = i + 1 >= lay.ratio.size();
    const float p = last ? 0.f : (r - lay.ratio[i] / 9) / (lay.ratio[i + 1] / 9 - lay.ratio[i] / 9);
    const std::size_t i0 = last ? lay.objPos.size() - 1 : std::min(i, lay.objPos.size() - 1);
    const std::size_t i1 = last ? i0 : std::min(i + 1, lay.objPos.size() - 1);
    const std::size_t r0 = last ? lay.objRate.size() - 1 : std::min(i, lay.objRate.size() - 1);
    const std::size_t r1 = last ? r0 : std::min(i + 1, lay.objRate.size() - 1);
    if (engine::RectTransform* body = layoutBody.get()) {
        const std::size_t b0 = std::min(i, lay.bodyRate.empty() ? 0 : lay.bodyRate.size() - 1);
        const std::size_t b1 = last ? b0 : std::min(i + 1, lay.bodyRate.empty() ? 0 : lay.bodyRate.size() - 1);
        if (!lay.bodyRate.empty()) UtilScreen::SetLayoutRate(body, lay.bodyRate[b0], lay.bodyRate[b1], p);
    }
    for (std::size_t c = 0; c < layoutObj.size(); ++c) {
        const float x = UtilScreen::GetLayoutVal(At(lay.objPos[i0], c), At(lay.objPos[i1], c), p);
        const float rate = UtilScreen::GetLayoutVal(At(lay.objRate[r0], c), At(lay.objRate[r1], c), p) / 100;
        if (engine::RectTransform* o = layoutObj[c].get()) {
            UtilScreen::SetLayout(o, rate);
            SetX(o, x);
        }
        if (c < layoutObjCanvas.size())
            if (engine::RectTransform* o = layoutObjCanvas[c].get()) {
                UtilScreen::SetLayout(o, rate);
                SetX(o, x);
            }
        const float textX = x + x * rate;
        const std::string name = c < layoutObjName.size() ? layoutObjName[c] : std::string();
        if (name == "coin") {
            if (engine::Text* t = txtMoney.get()) SetX(t->transform(), textX);
        } else if (name == "exp") {
            if (engine::Text* t = txtLevel.get()) SetX(t->transform(), textX);
            if (engine::Text* t = txtExpPercent.get()) SetX(t->transform(), textX);
        } else if (c < layoutObjText.size()) {
            if (engine::Text* t = layoutObjText[c].get()) SetX(t->transform(), textX);
        }
    }
}

void UITop::Test() {
    GlobalData& g = gd();
    if (!g.topLayout || g.topLayout->objRate.empty()) return;
    const std::vector<float>& rate = g.topLayout->objRate.back();
    for (std::size_t c = 0; c < layoutRatePosObj.size(); ++c) {
        engine::RectTransform* main = c < layoutRateObj.size() && !layoutRateObj[c].empty() ? layoutRateObj[c][0].get()
                                                                                            : nullptr;
        if (!main) continue;
        const float m = main->rect().x + main->rect().width / 2 + main->position().x;
        for (const auto& rect : layoutRatePosObj[c]) {
            if (engine::RectTransform* rt = rect.get()) {
                const float u = UtilScreen::GetUiPosition(rt);
                UtilScreen::SetLayoutUIPos(rt, main, At(rate, c) / 100, u - m);
            }
        }
    }
}

void UITop::Test1() {
    for (const auto& column : layoutRatePosObj) {
        for (const auto& rect : column) {
            if (engine::RectTransform* rt = rect.get())
                engine::Log::Warning(TextFormat::Format("{0} {1}", rt->gameObject()->name(), rt->position().x));
        }
    }
}

} // namespace Tarvo::Top
