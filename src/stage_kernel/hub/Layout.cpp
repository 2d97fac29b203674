#include "stage_kernel/hub/Layout.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>

#include "core/containers/ContainerFields.h"
#include "core/json/JsonFields.h"
#include "core/scene/UtilScreen.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilMath.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_kernel/spinbar/SpinBarLayoutFrame.h"

namespace Tarvo::StageKernel {

using Lib::UtilScreen;

namespace {

float At(const std::vector<float>& row, std::size_t i) { return i < row.size() ? row[i] : 0.0f; }

const std::vector<float>& Row(const std::vector<std::vector<float>>& rows, std::size_t i) {
    static const std::vector<float> empty;
    return i < rows.size() ? rows[i] : empty;
}

} // namespace

void Layout::Start() {
    gData = Lib::GlobalData::Instance();
    if (!gData) return;
    bool present = false;
    const auto layout = StageInfoLayout(gData->stageStateString, "stageLayout", present);
    if (!present) {
        engine::Log::Info("layout is null");
        return;
    }
    if (layout) ApplyLayout(*layout);
}

std::optional<Lib::CustomLayout> Layout::StageInfoLayout(const std::string& stageInfoText, const std::string& key,
                                                         bool& present) {
    return StageKernel::StageInfoLayout(stageInfoText, key, present);
}

bool Layout::IsReelFrame(const engine::Transform& trans) const {
    std::string name = trans.gameObject()->name();
    if (name == "reelParent") return true;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "reelframe";
}

void Layout::ApplyLayout(const Lib::CustomLayout& layout) {
    const float p = UtilScreen::GetRatio();
    const auto i = static_cast<std::size_t>(UtilScreen::GetRatioIndex(layout.ratio, p));
    auto moveTo = [](engine::Transform* trans, float x) {
        if (trans) UtilScreen::SetLayoutPos(trans, x);
    };

    if (!layout.ratio.empty() && i + 1 < layout.ratio.size()) {
        // Between two listed ratios (or below the first): interpolate, extrapolating below.
        const float r0 = layout.ratio[i] / 9.0f, r1 = layout.ratio[i + 1] / 9.0f;
        const float t = Lib::UtilMath::Divide(p - r0, r1 - r0, 0.0f);
        for (auto& bg : backgrounds)
            UtilScreen::SetLayoutRate(bg.get(), At(layout.bodyRate, i), At(layout.bodyRate, i + 1), t);
        const auto& rate0 = Row(layout.objRate, i);
        const auto& rate1 = Row(layout.objRate, i + 1);
        for (std::size_t n = 0; n < layoutObj.size(); ++n) {
            engine::Transform* obj = layoutObj[n].get();
            UtilScreen::SetLayoutRate(obj, At(rate0, n), At(rate1, n), t);
            if (obj && IsReelFrame(*obj))
                for (auto& reel : reelObj) UtilScreen::SetLayoutRate(reel.get(), At(rate0, n), At(rate1, n), t);
        }
        const auto& pos0 = Row(layout.objPos, i);
        const auto& pos1 = Row(layout.objPos, i + 1);
        for (std::size_t n = 0; n < layoutObj.size(); ++n) {
            engine::Transform* obj = layoutObj[n].get();
            const float x = UtilScreen::GetLayoutVal(At(pos0, n), At(pos1, n), t) / 72.0f;
            moveTo(obj, x);
            if (obj && IsReelFrame(*obj))
                for (auto& reel : reelObj) moveTo(reel.get(), x);
        }
        return;
    }

    // At or beyond the last listed ratio: the last rates as they stand.
    const std::size_t last = layout.objRate.empty() ? 0 : layout.objRate.size() - 1;
    for (auto& bg : backgrounds) UtilScreen::SetLayout(bg.get(), At(layout.bodyRate, last) * 0.01f);
    const auto& rates = Row(layout.objRate, last);
    for (std::size_t n = 0; n < layoutObj.size(); ++n) {
        engine::Transform* obj = layoutObj[n].get();
        if (!obj) continue;
        UtilScreen::SetLayout(obj, At(rates, n) * 0.01f);
        if (IsReelFrame(*obj))
            for (auto& reel : reelObj) UtilScreen::SetLayout(reel.get(), At(rates, n) * 0.01f);
    }
    const auto& pos = layout.objPos.empty() ? Row(layout.objPos, 0) : layout.objPos.back();
    for (std::size_t n = 0; n < layoutObj.size(); ++n) {
        engine::Transform* obj = layoutObj[n].get();
        const float x = At(pos, n) / 72.0f;
        moveTo(obj, x);
        if (obj && IsReelFrame(*obj))
            for (auto& reel : reelObj) moveTo(reel.get(), x);
    }
}

void Cheat::Start() {
    for (auto& obj : cheatObjects)
        if (engine::GameObject* go = obj.get()) go->SetActive(false);
    engine::Engine::Get().Destroy(gameObject());
}

void RegisterLayout(engine::ComponentRegistry& r) {
    r.Register<Layout>("Layout", [](engine::ComponentBuilder<Layout>& b) {
        b.Field("backgrounds", &Layout::backgrounds)
            .Field("layoutObj", &Layout::layoutObj)
            .Field("reelObj", &Layout::reelObj);
    });
}

void RegisterCheat(engine::ComponentRegistry& r) {
    r.Register<Cheat>("Cheat",
                      [](engine::ComponentBuilder<Cheat>& b) { b.Field("cheatObjects", &Cheat::cheatObjects); });
}

} // namespace Tarvo::StageKernel
