// The first-play tutorial over stage 100: the overlay laid out for the screen, its counting bet text,
// and its close control, which starts the level's start scene.

#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/RecordJson.h"
#include "core/scene/UtilScreen.h"
#include "core/settings/CustomLayout.h"
#include "core/settings/TutorialSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage100/Plot100.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilScreen;

namespace {
constexpr auto kNormalSpinMusic = static_cast<Lib::PlayType>(1);

void DelayedSound(EnumEvent ev) {
    Lib::SoundManager::type() = kNormalSpinMusic;
    EventBag::Trigger(ev);
}

float At(const std::vector<std::vector<float>>& rows, std::size_t row, std::size_t k) {
    return row < rows.size() && k < rows[row].size() ? rows[row][k] : 0;
}
} // namespace

engine::Routine Plot100::TutorialScenario() {
    while (!sData || !sData->loadCompleted) co_await engine::NextFrame{};
    DelayedSound(EnumEvent::EvSn_Play);
    const float wait = gData ? gData->tutorial.startAppearTi : 0;
    co_await engine::WaitForSeconds(wait);
    if (engine::GameObject* b = tutorialButton.get()) b->SetActive(true);
}

void Plot100::CloseTutorial() {
    DelayedSound(EnumEvent::EvSn_Stop);
    if (engine::GameObject* t = tutorial.get()) t->SetActive(false);
    StartCoroutine(StartCor());
}

void Plot100::ChangeBet() {
    if (changebettype == 0) {
        StartCoroutine(TutorialBetCor(0, 100));
        changebettype = 1;
    } else {
        StartCoroutine(TutorialBetCor(100, 200));
    }
}

engine::Routine Plot100::TutorialBetCor(int start, int end) {
    float value = static_cast<float>(start);
    const float delta = static_cast<float>(end - start);
    for (;;) {
        engine::Text* t = tutorialBetText.get();
        if (!t) co_return;
        const bool reached = delta >= 0 ? value >= static_cast<float>(end) : value <= static_cast<float>(end);
        if (reached) {
            t->SetText(Lib::UtilString::MoneyFormat(end));
            co_return;
        }
        t->SetText(Lib::UtilString::MoneyFormat(static_cast<int>(value)));
        co_await engine::NextFrame{};
        value += delta * engine::Time::unscaledDeltaTime();
    }
}

void Plot100::LayoutHalf(const Lib::CustomLayout& layout, const std::vector<engine::Ref<engine::RectTransform>>& objs,
                         const std::vector<Lib::RectArray2D>& posObjs, const std::vector<Lib::RectArray2D>& rateObjs) {
    if (layout.ratio.empty()) return; // a layout without rows leaves the overlay as the scene has it
    const float r = UtilScreen::GetRatio();
    const int index = UtilScreen::GetRatioIndex(layout.ratio, r);
    const auto i = static_cast<std::size_t>(index < 0 ? 0 : index);
    const auto each = [](const Lib::RectArray2D& list, auto&& fn) {
        if (!list.col) return;
        for (const auto& ref : *list.col)
            if (engine::RectTransform* t = ref.get()) fn(t);
    };
    if (i + 1 < layout.ratio.size()) {
        const float lo = layout.ratio[i] / 9, hi = layout.ratio[i + 1] / 9;
        const float per = hi - lo != 0 ? (r - lo) / (hi - lo) : 0;
        for (std::size_t k = 0; k < posObjs.size(); ++k) {
            const float pos = UtilScreen::GetLayoutVal(At(layout.objPos, i, k), At(layout.objPos, i + 1, k), per);
            if (k < objs.size())
                if (engine::RectTransform* o = objs[k].get()) UtilScreen::SetLayoutPos(o, pos);
            each(posObjs[k], [pos](engine::RectTransform* t) { UtilScreen::SetLayoutPos(t, pos); });
        }
        for (std::size_t k = 0; k < rateObjs.size(); ++k) {
            const float a = At(layout.objRate, i, k), b = At(layout.objRate, i + 1, k);
            each(rateObjs[k], [a, b, per](engine::RectTransform* t) { UtilScreen::SetLayoutUI(t, a, b, per); });
        }
        return;
    }
    // The widest ratio and beyond: the last row, and the lone objects stay where they are.
    const std::size_t lastPos = layout.objPos.empty() ? 0 : layout.objPos.size() - 1;
    const std::size_t lastRate = layout.objRate.empty() ? 0 : layout.objRate.size() - 1;
    for (std::size_t k = 0; k < posObjs.size(); ++k) {
        const float pos = At(layout.objPos, lastPos, k);
        each(posObjs[k], [pos](engine::RectTransform* t) { UtilScreen::SetLayoutPos(t, pos); });
    }
    for (std::size_t k = 0; k < rateObjs.size(); ++k) {
        const float rate = At(layout.objRate, lastRate, k) * 0.01f;
        each(rateObjs[k], [rate](engine::RectTransform* t) { UtilScreen::SetLayoutUI(t, rate); });
    }
}

void Plot100::SetTutoLayout() {
    Lib::GlobalData* gd = gData.get();
    if (!gd) return;
    LayoutHalf(gd->topLayout.value_or(Lib::CustomLayout{}), topLayoutObj, topLayoutPosObj, topLayoutRateObj);

    const nlohmann::ordered_json doc = Lib::JsonText::ParseOrDiscarded(gd->stageStateString);
    const nlohmann::ordered_json* layoutJson = nullptr;
    if (doc.is_object()) {
        if (auto s = doc.find("sData"); s != doc.end() && s->is_object())
            if (auto l = s->find("spinbarLayout"); l != s->end() && l->is_object()) layoutJson = &*l;
    }
    if (!layoutJson) {
        engine::Log::Info("layout is null"); // a stage without its own layout keeps the scene's
        return;
    }
    auto layout = Lib::RecordFromJson<Lib::CustomLayout>(*layoutJson);
    if (!layout) {
        engine::Log::Warning("layout is null");
        return;
    }
    LayoutHalf(*layout, spinbarLayoutObj, spinbarLayoutPosObj, spinbarLayoutRateObj);
}

} // namespace Tarvo::StageScene_v2::Play
