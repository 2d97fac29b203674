// What outlives a single game: the bonus gauge (cells and fill images, mirrored into the stage's bonus
// level, a coin revealed at a cell), the versus win tables (one shuffled bag of outcome codes per gauge
// level, dealing each code exactly as often as the table says) and the stage's bonus tuning.

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "core/events/EventBag.h"
#include "core/json/UtilJson.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "engine/tween/Tweens.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilNumber;
using Lib::UtilString;
using Json = nlohmann::ordered_json;

namespace {
const int kLevel = Hash("level");
const int kWin = Hash("win");
const int kReset = Hash("reset");
const int kNext = Hash("next");
} // namespace

// ----- Steps -----

void BonusGame::GaugeChange(int changeval, bool gaugechanged) {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->CheckBonusAction(EnumBonusAction::Es_Gauge)) return;
    if (gaugechanged) gaugeLevel -= 1; // the step MoveToGauge counted when its picture took off
    if (gaugeObject.empty()) {
        if (gaugeImages.empty()) {
            if (engine::Text* t = gaugeLevelText.get()) t->SetText(TextFormat::Format("x {0}", gaugeLevel));
            return;
        }
        const int step = changeval + gaugeLevel > gaugeMax ? gaugeMax - gaugeLevel : changeval;
        if (step > 0) StartCoroutine(ChangeGaugeFill(step));
    } else if (gaugeOnStart) {
        if (engine::Animator* c = Cell(gaugeObject, gaugeLevel)) {
            Activate(c);
            Trigger(c, kLevel);
        }
        gaugeLevel += 1;
    } else {
        if (gaugeLevel < static_cast<int>(gaugeValues.size()) && gaugeLevel < gaugeMax - 1)
            changeGaugeCoinCor = StartCoroutine(GetGaugeCoin());
        if (gaugeLevel < gaugeMax) {
            Trigger(Cell(gaugeObject, gaugeLevel), kWin);
            gaugeLevel += 1;
            currentWinTable.clear(); // the next draw takes the bag of the new level
        }
    }
    sd->bonusGameLevel = gaugeLevel;
    if (engine::Text* t = gaugeLevelText.get()) t->SetText(TextFormat::Format("x {0}", gaugeLevel));
}

engine::Routine BonusGame::DigitSpin(engine::Ref<engine::Text> label) {
    for (;;) {
        if (engine::Text* t = label.get()) t->SetText(std::to_string(engine::Engine::Get().random().Range(0, 10)));
        co_await engine::NextFrame{};
    }
}

engine::Routine BonusGame::GetGaugeCoin() {
    StageSceneData* sd = sData.get();
    const int L = gaugeLevel;
    if (!sd || L < 0 || static_cast<std::size_t>(L) >= gaugeText.size() || !gaugeText[static_cast<std::size_t>(L)]) {
        changeGaugeCoinCor = {};
        co_return;
    }
    const Lib::UserStageClass* rc = sd->userStage ? sd->userStage->RoomClass(sd->stageClassLevel) : nullptr;
    const int amount = rc && rc->sExt ? rc->sExt->bm : 0;
    const int g = UtilNumber::FindCutGrade(static_cast<float>(amount), -1);
    const int value = UtilNumber::FormattedNumber(amount, g);
    if (static_cast<std::size_t>(L) < gaugeValues.size()) gaugeValues[static_cast<std::size_t>(L)] = value;
    totalMoney += value;
    isFinished = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    engine::Animator* ani = showGaugeAni.get();
    if (!ani || showGaugeCoinText.empty()) {
        changeGaugeCoinCor = {};
        co_return;
    }
    Activate(ani);
    showGaugeCoinCor.resize(showGaugeCoinText.size());
    for (std::size_t i = 0; i < showGaugeCoinText.size(); ++i)
        showGaugeCoinCor[i] = StartCoroutine(DigitSpin(showGaugeCoinText[i]));
    SetInt(ani, kLevel, L);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(showGaugeAni.get()));
    const std::string text = UtilString::NumberFormat(value, g, false);
    std::size_t i = 0;
    for (; i < text.size() && i < showGaugeCoinText.size(); ++i) {
        co_await engine::WaitForSeconds(sd->countStopInterval);
        StopCoroutine(showGaugeCoinCor[i]);
        if (engine::Text* t = showGaugeCoinText[i].get()) t->SetText(std::string(1, text[text.size() - 1 - i]));
    }
    for (; i < showGaugeCoinText.size(); ++i) {
        StopCoroutine(showGaugeCoinCor[i]);
        if (engine::Text* t = showGaugeCoinText[i].get()) t->SetText("");
    }
    co_await engine::WaitForSeconds(sd->countStopInterval);
    Trigger(showGaugeAni.get(), kNext);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(showGaugeAni.get()));
    if (engine::Text* t = gaugeText[static_cast<std::size_t>(L)].get()) t->SetText(text);
    if (engine::Animator* a = showGaugeAni.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
    changeGaugeCoinCor = {};
}

engine::Routine BonusGame::MoveToGauge(engine::Ref<SelectObject> startobj, int targetindex, bool sizechange) {
    engine::Image* pic = moveToGaugeObj.get();
    if (!pic) co_return;
    gaugeLevel += 1;
    SelectObject* from = startobj.get();
    if (from && from->rewardImage) pic->SetSprite(from->rewardImage->sprite());
    engine::Transform* t = pic->transform();
    if (from && t) t->SetPosition(from->transform()->position());
    if (t) t->SetLocalScale(engine::Vector3::one());
    if (pic->gameObject()) pic->gameObject()->SetActive(true);
    engine::Animator* cell = Cell(gaugeObject, targetindex);
    if (t && cell) {
        auto move = engine::Tweens::Move(t, cell->transform()->position(), 1.0f);
        if (sizechange) (void)engine::Tweens::Scale(t, 0.0f, 1.0f);
        co_await move;
    } else {
        co_await engine::WaitForSeconds(1.0f);
    }
    if ((pic = moveToGaugeObj.get()) && pic->gameObject()) pic->gameObject()->SetActive(false);
}

void BonusGame::FindGaugeChange(int changepos) {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->CheckBonusAction(EnumBonusAction::Es_Gauge)) return;
    if (!gaugeObject.empty()) {
        if (engine::Animator* c = Cell(gaugeObject, changepos)) Activate(c);
        gaugeLevel += 1;
        Trigger(Cell(gaugeObject, changepos), kWin);
    }
    sd->bonusGameLevel = gaugeLevel;
}

void BonusGame::GaugeReset() {
    gaugeLevel = 0;
    if (StageSceneData* sd = sData.get()) sd->bonusGameLevel = 0;
    for (const auto& c : gaugeObject) {
        Activate(c.get());
        Trigger(c.get(), kReset);
    }
    for (std::size_t i = 0; i < gaugeValues.size(); ++i) {
        gaugeValues[i] = 0;
        if (i < gaugeText.size())
            if (engine::Text* t = gaugeText[i].get()) t->SetText(gaugeDefaultText);
    }
    for (const auto& img : gaugeImages)
        if (engine::Image* i = img.get()) i->SetFillAmount(1);
    if (engine::Text* t = gaugeLevelText.get()) t->SetText(TextFormat::Format("x {0}", 0));
}

// ----- Win tables -----

int BonusGame::GetWinResult() {
    if (currentWinTable.empty()) SetWinTable();
    if (currentWinTable.empty()) return 0;
    const int code = currentWinTable.front();
    currentWinTable.pop_front();
    return code;
}

void BonusGame::SetWinTable() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (sd->winTableRef.empty()) sd->winTableRef = winTable;
    if (sd->winTableRef.empty()) return;
    const std::size_t row = std::min(static_cast<std::size_t>(std::max(gaugeLevel, 0)), sd->winTableRef.size() - 1);
    std::vector<int>& bag = sd->winTableRef[row];
    Lib::UtilArray::Shuffle(bag, 0, -1);
    currentWinTable.insert(currentWinTable.end(), bag.begin(), bag.end());
}

// ----- Tuning and the gauge text -----

void BonusGame::ReadMaxFailCount() {
    const StageSceneData* sd = sData.get();
    if (sd) maxFailCount = Lib::UtilPrefs::GetInt(MaxFailCountKey(sd->gameId, sd->stageClassLevel), maxFailCount);
}

void BonusGame::Ev_ExternalBonus() {
    ReadMaxFailCount();
    StageSceneData* sd = sData.get();
    if (!sd || sd->bonusExternalString.empty()) return;
    std::vector<float> multiples;
    const std::optional<Json> tuning = ReadBonusTuning(sd->bonusExternalString, sd->selPer, sd->bigSelPer, multiples);
    if (!tuning) return;
    const Json& root = *tuning;
    constexpr const char* kDoc = "bonus";
    std::vector<std::vector<int>> counts;
    if (Lib::UtilJson::ReadChecked(root, "winSelTable", counts, kDoc) == Lib::JsonKeyRead::Read) {
        winTable.clear();
        for (const auto& row : counts) {
            std::vector<int> bag;
            for (std::size_t code = 0; code < row.size(); ++code)
                bag.insert(bag.end(), static_cast<std::size_t>(std::max(row[code], 0)), static_cast<int>(code));
            Lib::UtilArray::Shuffle(bag, 0, -1);
            winTable.push_back(std::move(bag));
        }
        if (sd->winTableRef.empty()) sd->winTableRef = winTable;
    }
    if (!multiples.empty())
        for (const auto& r : gameLevels)
            if (GameLevel* l = r.get()) l->ReplaceRow(Lib::EnumBonusSelectReward::Multi, multiples);
    if (BigBonusLevel* big = bigBonusLevel.get()) {
        int bigCnt = big->baseBigBonusCount;
        if (Lib::UtilJson::ReadKey(root, "bigCnt", bigCnt, kDoc) == Lib::JsonKeyRead::Read)
            big->baseBigBonusCount = bigCnt;
    }
}

void BonusGame::Ev_ImportGauge() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->gaugeString.empty()) return;
    if (ReadGaugeText(sd->gaugeString)) sd->bonusGameLevel = gaugeLevel;
}

} // namespace Tarvo::StageScene_v2::Bonus
