#include "stage_kernel/spinbar/SpinBarLayoutFrame.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

#include "core/json/JsonFields.h"
#include "core/scene/UtilScreen.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

using Lib::UtilScreen;

namespace {

float At(const std::vector<float>& row, std::size_t i) { return i < row.size() ? row[i] : 0.0f; }

const std::vector<float>& Row(const std::vector<std::vector<float>>& rows, std::size_t i) {
    static const std::vector<float> empty;
    return i < rows.size() ? rows[i] : empty;
}

const std::vector<float>& LastRow(const std::vector<std::vector<float>>& rows) {
    static const std::vector<float> empty;
    return rows.empty() ? empty : rows.back();
}

float Lerp(float a, float b, float t) { return UtilScreen::GetLayoutVal(a, b, t); }

void MoveX(engine::Transform* t, float x) {
    if (t) UtilScreen::SetLayoutPos(t, x);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

void SpinBarLayoutFrame::FitTop(engine::Transform* topParent) {
    if (auto* top = dynamic_cast<engine::RectTransform*>(topParent)) {
        const engine::Vector2 size = top->sizeDelta();
        top->SetSizeDelta({static_cast<float>(engine::Screen::width()), size.y});
    }
}

void SpinBarLayoutFrame::ApplyStageInfo(const std::string& stageInfoText) {
    bool present = false;
    const auto layout = StageInfoLayout(stageInfoText, "spinbarLayout", present);
    if (!layout) {
        // A stage without its own layout keeps the scene's; one that cannot be read is a fault of the document.
        if (present) engine::Log::Warning("layout is null");
        else engine::Log::Info("layout is null");
        return;
    }
    SetLayout(*layout);
}

std::optional<Lib::CustomLayout> StageInfoLayout(const std::string& stageInfoText, const std::string& key,
                                                 bool& present) {
    present = false;
    auto root = Lib::JsonFields::ParseText(stageInfoText);
    if (!root || !root->is_object()) return std::nullopt;
    auto sd = root->find("sData");
    if (sd == root->end() || !sd->is_object()) return std::nullopt;
    auto it = sd->find(key);
    if (it == sd->end() || it->is_null()) return std::nullopt;
    present = true;
    auto read = Lib::JsonFields::FromJson<Lib::CustomLayout>(*it, "sData." + key);
    if (!read) return std::nullopt;
    return std::move(*read);
}

void SpinBarLayoutFrame::SetLayout(const Lib::CustomLayout& data) {
    const float s = UtilScreen::GetRatio();
    const auto i = static_cast<std::size_t>(UtilScreen::GetRatioIndex(data.ratio, s));

    if (i + 1 < data.ratio.size()) {
        const float b0 = data.ratio[i] / 9.0f, b1 = data.ratio[i + 1] / 9.0f;
        const float t = Lib::UtilMath::Divide(s - b0, b1 - b0, 0.0f);
        ScaleBody(At(data.bodyRate, i), At(data.bodyRate, i + 1), t);
        const auto& pos0 = Row(data.objPos, i);
        const auto& pos1 = Row(data.objPos, i + 1);
        for (std::size_t k = 0; k < layoutPosObj.size(); ++k) {
            const float x = Lerp(At(pos0, k), At(pos1, k), t);
            if (k < layoutObj.size()) MoveX(layoutObj[k].get(), x);
            for (auto& member : layoutPosObj[k]) MoveX(member.get(), x);
        }
        const auto& rate0 = Row(data.objRate, i);
        const auto& rate1 = Row(data.objRate, i + 1);
        for (std::size_t k = 0; k < layoutRateObj.size(); ++k)
            for (auto& member : layoutRateObj[k])
                if (member) UtilScreen::SetLayoutUI(member.get(), At(rate0, k), At(rate1, k), t);
        return;
    }

    // At or beyond the last breakpoint: the last row as it stands.
    ScaleBodyLast(data.bodyRate.empty() ? 0.0f : data.bodyRate.back());
    const auto& pos = LastRow(data.objPos);
    for (std::size_t k = 0; k < layoutPosObj.size(); ++k)
        for (auto& member : layoutPosObj[k]) MoveX(member.get(), At(pos, k));
    const auto& rates = LastRow(data.objRate);
    for (std::size_t k = 0; k < layoutRateObj.size(); ++k)
        for (auto& member : layoutRateObj[k])
            if (member) UtilScreen::SetLayoutUI(member.get(), At(rates, k) * 0.01f);
    for (std::size_t k = 0; k < layoutRatePosObj.size(); ++k) {
        engine::RectTransform* lead = k < layoutRateObj.size() && !layoutRateObj[k].empty()
                                          ? layoutRateObj[k].front().get()
                                          : nullptr;
        if (!lead) continue;
        const float leadX = UtilScreen::GetUiPosition(lead);
        for (auto& member : layoutRatePosObj[k]) {
            engine::RectTransform* e = member.get();
            if (!e) continue;
            const float ex = UtilScreen::GetUiPosition(e);
            const float d = ex - leadX;
            engine::Log::Info(Lib::TextFormat::Format("{0} {1}", e->gameObject()->name(), ex));
            engine::Log::Info(Lib::TextFormat::Format("{1} diff {0}", d, e->gameObject()->name()));
            UtilScreen::SetLayoutUIPos(e, lead, At(rates, k) * 0.01f, d);
        }
    }
}

void SpinBarLayoutFrame::SetLayout1(const Lib::CustomLayout& data) {
    const float s = UtilScreen::GetRatio();
    const auto i = static_cast<std::size_t>(UtilScreen::GetRatioIndex(data.ratio, s));
    auto follow = [this](engine::RectTransform* obj, float dx) {
        const std::string name = Lower(obj->gameObject()->name());
        auto shift = [dx](engine::RectTransform* f) {
            if (!f) return;
            const engine::Vector3 p = f->localPosition();
            f->SetLocalPosition({p.x + dx, p.y, p.z});
        };
        if (name == "total") shift(totalMenu.get());
        if (name == "auto") {
            shift(autoMenu.get());
            shift(autoText.get());
        }
    };
    auto place = [&](engine::RectTransform* obj, float scaleX, float x) {
        engine::Vector3 sc = obj->localScale();
        sc.x = scaleX;
        obj->SetLocalScale(sc);
        const float dx = x - obj->localPosition().x;
        MoveX(obj, x);
        follow(obj, dx);
    };
    if (i + 1 < data.ratio.size()) {
        const float b0 = data.ratio[i] / 9.0f, b1 = data.ratio[i + 1] / 9.0f;
        const float t = Lib::UtilMath::Divide(s - b0, b1 - b0, 0.0f);
        if (auto* p = parent.get()) {
            engine::Vector3 sc = p->localScale();
            sc.x = 1 + Lerp(At(data.bodyRate, i), At(data.bodyRate, i + 1), t) * 0.01f;
            p->SetLocalScale(sc);
        }
        for (std::size_t k = 0; k < layoutObj.size(); ++k)
            if (auto* obj = layoutObj[k].get())
                place(obj, 1 + Lerp(At(Row(data.objRate, i), k), At(Row(data.objRate, i + 1), k), t) * 0.01f,
                      Lerp(At(Row(data.objPos, i), k), At(Row(data.objPos, i + 1), k), t));
        return;
    }
    for (std::size_t k = 0; k < layoutObj.size(); ++k)
        if (auto* obj = layoutObj[k].get())
            place(obj, 1 + At(LastRow(data.objRate), k) * 0.01f, At(LastRow(data.objPos), k));
}

} // namespace Tarvo::StageKernel
