// The bonus gauge as it shows, which outlives a single game: its number of steps and step texts, the
// animator cells on a level screen and on a restore, the fill of an image gauge and a step's coin
// count-up, and the gauge's saved text.

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_kernel/bonus/BonusAnim.h"
#include "stage_kernel/bonus/BonusGame.h"

namespace Tarvo::StageKernel::PickBonus {

using Lib::TextFormat;
using Lib::UtilString;
using Json = nlohmann::ordered_json;

namespace {
const int kLevel = Hash("level");
const int kWin = Hash("win");
} // namespace

engine::Animator* BonusGame::Cell(const std::vector<engine::Ref<engine::Animator>>& cells, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < cells.size() ? cells[static_cast<std::size_t>(i)].get() : nullptr;
}

void BonusGame::SetGaugeFills() {
    const int per = std::max(gaugePerObj, 1);
    for (std::size_t i = 0; i < gaugeImages.size(); ++i) {
        engine::Image* img = gaugeImages[i].get();
        if (!img) continue;
        const int index = static_cast<int>(i);
        float fill = 1;
        if (index < gaugeLevel / per) fill = 0;
        else if (index == gaugeLevel / per && gaugeLevel % per > 0)
            fill = 1.0f - static_cast<float>(gaugeLevel % per) / static_cast<float>(per);
        img->SetFillAmount(fill);
    }
    if (engine::Text* t = gaugeLevelText.get()) t->SetText(TextFormat::Format("x {0}", gaugeLevel));
}

void BonusGame::SetupGaugeDisplay() {
    const int per = std::max(gaugePerObj, 1);
    gaugeMax = !gaugeObject.empty() ? static_cast<int>(gaugeObject.size()) * per
                                    : static_cast<int>(gaugeImages.size()) * per;
    if (!gaugeValues.empty() && !gaugeText.empty() && static_cast<int>(gaugeValues.size()) >= gaugeMax - 1) {
        for (std::size_t i = 0; i < gaugeText.size() && i < gaugeValues.size(); ++i)
            if (engine::Text* t = gaugeText[i].get())
                t->SetText(gaugeValues[i] < 1 ? gaugeDefaultText
                                              : UtilString::BigMoneyFormat(static_cast<std::int64_t>(gaugeValues[i])));
    }
    SetGaugeFills();
}

void BonusGame::ShowGaugeOnScreen() {
    if (gaugeMax <= 0 || gaugeObject.empty()) return;
    if (!gaugeOnStart) {
        if (engine::Animator* c = Cell(gaugeObject, gaugeLevel)) {
            Activate(c);
            Trigger(c, kLevel);
        }
    }
    for (int i = 0; i < gaugeLevel; ++i) Trigger(Cell(gaugeObject, i), kWin);
}

void BonusGame::ShowGaugeOnRestore() {
    if (gaugeMax <= 0) return;
    if (!gaugeObject.empty()) {
        const int cells = static_cast<int>(gaugeObject.size());
        if (gaugeLevel >= cells) gaugeLevel = cells - 1;
        if (gaugeOnStart) {
            for (int i = 0; i < gaugeLevel - 1; ++i) Trigger(Cell(gaugeObject, i), kWin);
            if (gaugeLevel > 0) Trigger(Cell(gaugeObject, gaugeLevel - 1), kLevel);
        } else {
            for (int i = 0; i < gaugeLevel; ++i) Trigger(Cell(gaugeObject, i), kWin);
            Trigger(Cell(gaugeObject, gaugeLevel), kLevel);
        }
    }
    SetGaugeFills();
}

engine::Routine BonusGame::ChangeGaugeFill(int addval) {
    const int per = std::max(gaugePerObj, 1);
    const int first = gaugeLevel == 0 ? 0 : (gaugeLevel - 1) / per;
    gaugeLevel += addval;
    const int last = (gaugeLevel - 1) / per;
    for (int i = first; i <= last; ++i) {
        if (i < 0 || static_cast<std::size_t>(i) >= gaugeImages.size()) continue;
        const float target = i == last ? static_cast<float>((gaugeMax - gaugeLevel) % per) / static_cast<float>(per)
                                       : 0.0f;
        for (;;) {
            engine::Image* img = gaugeImages[static_cast<std::size_t>(i)].get();
            if (!img) break;
            const float next = img->fillAmount() - engine::Time::smoothDeltaTime();
            if (next <= target) {
                img->SetFillAmount(target);
                break;
            }
            img->SetFillAmount(next);
            co_await engine::NextFrame{};
        }
    }
}

engine::Routine BonusGame::ChangeGaugeValue(engine::Ref<engine::Text> textui, int gaugeid, int digit) {
    if (gaugeChangeRate <= 0) gaugeChangeRate = 1;
    const int value = gaugeid >= 0 && static_cast<std::size_t>(gaugeid) < gaugeValues.size()
                          ? gaugeValues[static_cast<std::size_t>(gaugeid)]
                          : 0;
    double shown = 0;
    while (shown < value) {
        shown += static_cast<double>(value) / gaugeChangeRate * static_cast<double>(engine::Time::smoothDeltaTime());
        if (shown > value) shown = value;
        if (engine::Text* t = textui.get()) t->SetText(UtilString::NumberFormat(static_cast<int>(shown), digit, false));
        if (shown >= value) break;
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = textui.get()) t->SetText(UtilString::NumberFormat(value, digit, false));
}

bool BonusGame::ReadGaugeText(const std::string& text) {
    const Json j = Lib::JsonText::ParseOrDiscarded(text);
    if (!j.is_object()) {
        engine::Log::Warning("gauge text is not a JSON object: " + text);
        return false;
    }
    if (auto it = j.find("gaugeLevel"); it != j.end() && it->is_number_integer()) gaugeLevel = it->get<int>();
    auto values = j.find("gaugeValues");
    if (values == j.end() || !values->is_array()) return true;
    gaugeValues.clear();
    for (const auto& v : *values)
        if (v.is_number_integer()) gaugeValues.push_back(v.get<int>());
    if (gaugeValues.empty()) return true;
    const int g = Lib::UtilNumber::FindCutGrade(static_cast<float>(gaugeValues[0]), -1);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(gaugeLevel, 0)), gaugeText.size());
    for (std::size_t i = 0; i < n && i < gaugeValues.size(); ++i)
        if (engine::Text* t = gaugeText[i].get()) t->SetText(UtilString::NumberFormat(gaugeValues[i], g, false));
    return true;
}

std::optional<Json> BonusGame::ReadBonusTuning(const std::string& text, std::vector<std::vector<float>>& selPer,
                                               std::vector<float>& bigSelPer, std::vector<float>& selMultiple) {
    Json root = Lib::JsonText::ParseOrDiscarded(text);
    if (!root.is_object()) {
        engine::Log::Warning("bonus tuning is not a JSON object");
        return std::nullopt;
    }
    constexpr const char* kDoc = "bonus";
    (void)Lib::UtilJson::ReadChecked(root, "selPer", selPer, kDoc);
    (void)Lib::UtilJson::ReadChecked(root, "bigSelPer", bigSelPer, kDoc);
    (void)Lib::UtilJson::ReadChecked(root, "selMultiple", selMultiple, kDoc);
    return root;
}

std::string BonusGame::GaugeJson() const {
    Json j = Json::object();
    j["gaugeLevel"] = gaugeLevel;
    if (!gaugeValues.empty()) j["gaugeValues"] = gaugeValues;
    return j.dump();
}

} // namespace Tarvo::StageKernel::PickBonus
