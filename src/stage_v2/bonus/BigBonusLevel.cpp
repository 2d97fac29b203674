#include "stage_v2/bonus/BigBonusLevel.h"

#include <algorithm>
#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_v2/bonus/BigBonusMath.h"
#include "stage_v2/bonus/BonusAnim.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/BonusRandom.h"
#include "stage_v2/bonus/BonusSound.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilNumber;
using Lib::UtilString;
using R = Lib::EnumBonusSelectReward;
using BS = EnumBonusState;
using BA = EnumBonusAction;

namespace {
const int kAppear = Hash("appear");
const int kImport = Hash("import");

void ShowLabel(engine::Text* t, bool on) {
    if (t && t->gameObject()) t->gameObject()->SetActive(on);
}
} // namespace

void BigBonusLevel::Awake() {
    GameLevel::Awake();
    maxBigBonusCount = std::max(ObjectCount() - 1, 0);
    SelectAction = [this](int s) { Action_BigSelect(s); };
}

void BigBonusLevel::RaiseTryCount() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->bigBonusTryCount = BigTryAfterMiss(sd->bigBonusTryCount, maxBigBonusCount);
}

void BigBonusLevel::ResetTryCount() {
    // Capped like a raise: a base count past the objects would read shares below the first.
    if (StageSceneData* sd = sData.get()) sd->bigBonusTryCount = BigTryAfterWin(baseBigBonusCount, ObjectCount());
}

void BigBonusLevel::SetRatio() {
    TakeHubs();
    StageSceneData* sd = sData.get();
    const int n = ObjectCount();
    if (static_cast<int>(currentSelPer.size()) != n) currentSelPer.assign(static_cast<std::size_t>(n), 0.0f);
    if (sd) {
        const std::size_t m = std::min(static_cast<std::size_t>(n), sd->currentSelPer.size());
        for (std::size_t i = 0; i < m; ++i) currentSelPer[i] = sd->currentSelPer[i];
    }
    currentMaxCount = BigBonusPicks(sd ? sd->bigBonusTryCount : 0, n);
    ScaleBigShares(currentSelPer, currentMaxCount);
}

void BigBonusLevel::SetMaxMoney() {
    engine::Text* label = maxMoneyText.get();
    if (!label) return;
    const float last = currentSelPer.empty() ? 0.0f : currentSelPer.back();
    const int amount = static_cast<int>(last * BonusMoney());
    label->SetText(UtilString::NumberFormat(amount, UtilNumber::FindCutGrade(static_cast<float>(amount), -1), true));
}

void BigBonusLevel::ComputeLadder(bool atSetUp) {
    const int entries = static_cast<int>(BigColumn().size());
    if (static_cast<int>(bigMoneyList.size()) != entries) bigMoneyList.assign(static_cast<std::size_t>(entries), 0);
    std::vector<int> ladder = BigBonusLadder(currentSelPer, entries, BonusMoney(), atSetUp);
    if (!ladder.empty()) bigMoneyList = std::move(ladder);
}

std::vector<float> BigBonusLevel::BigColumn() const {
    std::vector<float> column;
    const int big = RowOf(R::BigBonus);
    if (big < 0 || static_cast<std::size_t>(big) >= rewardValue.size()) return column;
    const auto& row = rewardValue[static_cast<std::size_t>(big)];
    for (int i = 0; i < row.Count(); ++i) column.push_back(row.Item(i));
    return column;
}

std::vector<int> BigBonusLevel::Board() const {
    std::vector<int> slots(static_cast<std::size_t>(ObjectCount()));
    for (int i = 0; i < ObjectCount(); ++i) slots[static_cast<std::size_t>(i)] = SlotOf(i);
    return slots;
}

int BigBonusLevel::DisplayGrade() const {
    return bigMoneyList.empty() ? 0 : UtilNumber::FindCutGrade(static_cast<float>(bigMoneyList.back()), -1);
}

int BigBonusLevel::SetBigBonus(int object, int amount) {
    SelectObject* o = Object(object);
    if (!o) return amount;
    const std::string text = UtilString::NumberFormat(amount, DisplayGrade());
    if (engine::Text* t = o->rewardText.get()) t->SetText(text);
    return amount;
}

int BigBonusLevel::SetBigBonus(int object, std::vector<float>& amounts, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= amounts.size()) {
        engine::Log::Warning("big bonus amount " + std::to_string(index) + " is outside the list");
        return 0;
    }
    float& amount = amounts[static_cast<std::size_t>(index)];
    SelectObject* o = Object(object);
    const std::string text = UtilString::NumberFormat(amount, DisplayGrade());
    if (o)
        if (engine::Text* t = o->rewardText.get()) t->SetText(text);
    return static_cast<int>(amount);
}

void BigBonusLevel::DrawObject(int i, bool restore, bool afterSuccess) {
    SelectObject* o = Object(i);
    if (!o) return;
    const int r = SlotOf(i);
    const auto ladder = [this](int pos) {
        return pos >= 0 && static_cast<std::size_t>(pos) < bigMoneyList.size()
                   ? bigMoneyList[static_cast<std::size_t>(pos)]
                   : 0;
    };
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const int row = static_cast<int>(k);
        const float v = Value(row, r);
        engine::Text* text = o->rewardText.get();
        switch (rewardType[k]) {
        case R::OX:
            oxIndex = row;
            if (restore) {
                const int idx = static_cast<int>(v);
                if (engine::Image* img = o->rewardImage.get();
                    img && idx >= 0 && static_cast<std::size_t>(idx) < rewardImages.size())
                    img->SetSprite(rewardImages[static_cast<std::size_t>(idx)]);
                o->grade = static_cast<short>(idx);
            } else if (engine::GameObject* ro = o->rewardObj.get()) {
                ro->SetActive(v != 0);
            }
            break;
        case R::Grade: o->grade = static_cast<short>(v); break;
        case R::Coin:
            if (!text) break;
            if (afterSuccess) {
                SetBigBonus(i, ladder(r));
            } else if (v != 0 || restore) {
                if (text->text().empty()) {
                    int amount = restore ? static_cast<int>(v) : ladder(r);
                    text->SetText(UtilString::NumberFormat(amount, DisplayGrade()));
                    if (!restore && r >= 0 && static_cast<std::size_t>(r) < bigMoneyList.size())
                        bigMoneyList[static_cast<std::size_t>(r)] = amount;
                } else {
                    text->SetText(TextFormat::Format("{0}{1}{2}", text->text(), "\r\n",
                                                     UtilString::BigMoneyFormat(static_cast<int>(v), 3)));
                }
            } else {
                text->SetText("");
            }
            break;
        case R::Win:
            if (!findObjects.empty() && static_cast<std::size_t>(i) < findObjects.size())
                if (engine::GameObject* f = findObjects[static_cast<std::size_t>(i)].get()) f->SetActive(v > 0);
            break;
        case R::Multi:
            if (BonusGame* g = Game()) g->isMulti = true;
            AddMultiplierLine(text, v);
            break;
        case R::SelectCount:
            if (restore) {
                if (v > 0 && text) {
                    if (text->text().empty()) text->SetText("Pick Again");
                    else text->SetText(TextFormat::Format("{0}{1}+{2}Again", text->text(), "\r\n", "\r\n"));
                }
            } else if (v > 0) {
                if (text && text->text().empty()) ShowLabel(text, false);
                if (engine::GameObject* ro = o->rewardObj.get()) ro->SetActive(true);
            } else if (engine::GameObject* ro = o->rewardObj.get()) {
                ro->SetActive(false);
            }
            break;
        case R::BigBonus: {
            int amount = ladder(r);
            if (text) {
                amount = SetBigBonus(i, amount);
                const int shown = BigShownAmount(amount, bigMoneyList.empty() ? 0 : bigMoneyList.back());
                if (r >= 0 && static_cast<std::size_t>(r) < bigMoneyList.size())
                    bigMoneyList[static_cast<std::size_t>(r)] = shown;
            }
            if (engine::GameObject* ro = o->rewardObj.get()) ro->SetActive(v > 0);
            break;
        }
        default: break;
        }
    }
}

void BigBonusLevel::Init(int) {
    TakeHubs();
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->bonusState |= BS::Es_Manipulate; // a big bonus is always steered
    bigHit = setsuccessed = false;
    if (engine::Text* t = bigBonusCountText.get()) t->SetText(TextFormat::Format("{0}", sd->bigBonusTryCount));
    currentMaxCount = std::max(baseBigBonusCount, sd->bigBonusTryCount);
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount));
    selectQueue.clear();
    selectedIndex.clear();
    winCount = currentMaxCount > 0 ? AsideDraw(0, currentMaxCount) : 0;
    SetRatio();
    const int n = ObjectCount();
    FitIndexPositions(n);
    if (!isImport) Lib::UtilArray::Shuffle(indexPosition, 0, -1);
    selectCount = currentCount = 0;
    ComputeLadder(true);
    engine::Log::Info(TextFormat::Format("{0}/{1}", bigMoneyList.size(), currentSelPer.size()));
    const float bm = BonusMoney();
    for (std::size_t i = 0; i < bigMoneyList.size() && i < currentSelPer.size(); ++i)
        engine::Log::Info(TextFormat::Format("{0} x {1}", bm, currentSelPer[i]));
    const int big = bigMoneyList.empty() ? 0 : bigMoneyList.back();
    if (engine::Text* t = bigWinCoinText.get()) t->SetText("<sprite index=\"0\">" + UtilString::MoneyFormat(big));
    for (std::size_t i = 0; i < moneyResult.size() && i < bigMoneyList.size(); ++i)
        if (engine::Text* t = moneyResult[i].get()) t->SetText(UtilString::MoneyFormat(bigMoneyList[i]));
    auto& ua = sd->udpAnalyticsData;
    ua.minReward = bm <= static_cast<float>(static_cast<int>(sd->MinReward())) ? 1 : 0;
    const float perBet = sd->AvgTotalBet() * static_cast<float>(std::max(PlayerLevel(), 1));
    ua.mul = perBet > 0 ? static_cast<int>(static_cast<float>(big) / perBet * 10.0f) : 0;
    ua.tbm = static_cast<std::int64_t>(ua.mul) * sd->lineCount;
    for (int i = 0; i < n; ++i) {
        SelectObject* o = Object(i);
        if (!o) continue;
        o->index = static_cast<short>(i);
        o->Init(rewardType);
        if (engine::Text* t = o->rewardText.get()) t->SetText("");
        DrawObject(i, false, false);
    }
    for (const auto& a : actionObjects)
        if (ActionObject* ao = a.get()) ao->Init();
    if (rollType != EnumRollType::None)
        if (RollObject* r = rollObject.get()) r->Init();
    if (selectType == EnumBonusLevelType::Select) SelectAction = [this](int s) { Action_BigSelect(s); };
    else if (selectType == EnumBonusLevelType::Fail) SelectAction = [this](int s) { Action_Fail(s); };
    else if (selectType == EnumBonusLevelType::Pair) SelectAction = [this](int s) { Action_Pair(s); };
    StopSelectCor();
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(Opening());
}

engine::Routine BigBonusLevel::Opening() {
    if (!isImport) {
        if (Lib::GlobalData* gd = gData.get()) gd->UdpCheckExtendAll(appearActionTime);
        co_await engine::WaitForSeconds(appearActionTime);
        co_await Lib::UtilRoutine::WaitPopup();
    }
    for (const auto& r : selectObjects)
        if (SelectObject* o = r.get()) o->PlayStart();
}

void BigBonusLevel::Appear() { GameLevel::Appear(uiAppear); }

void BigBonusLevel::AppearNext() {
    for (const auto& a : bigBonusAppear) {
        engine::Animator* ani = a.get();
        if (!ani) continue;
        if (isImport && HasState(ani, kImport)) ani->Play(kImport, 0);
        else PlayState(ani, kAppear);
    }
}

void BigBonusLevel::SelectEnable() {
    if (StageSceneData* sd = sData.get()) sd->bonusState |= BS::Es_SelectEnable;
}

void BigBonusLevel::SelectDisable() {
    if (StageSceneData* sd = sData.get()) sd->bonusState &= ~BS::Es_SelectEnable;
}

float BigBonusLevel::Disappear() {
    const float longest = PlayDisappear(uiAppear);
    StartCoroutine(HideAfterDisappearCor());
    return disappearTime != 0 ? disappearTime : longest;
}

// ----- Picks -----

void BigBonusLevel::Action_BigSelect(int selected) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (HasFlag(sd->bonusState, BS::Es_Manipulate) && !setsuccessed && sd->CheckBonusAction(BA::Es_Cheat)) {
        if (HasFlag(sd->bonusState, BS::Es_BigbonusWin) && selectCount >= winCount) {
            setsuccessed = true;
            (void)SetBigSelectSuccess(selected);
        } else {
            SetBigSelectFail(selected);
        }
    }
    if (currentCount >= currentMaxCount) return;
    selectQueue.push_back(selected);
    ++selectCount;
    if (selectCount <= currentMaxCount)
        if (SelectObject* o = Object(selected); o && o->SelectStopAction) o->SelectStopAction();
    if (!selectCor) selectCor = StartCoroutine(BigSelect());
}

bool BigBonusLevel::SetBigSelectSuccess(int selected) {
    if (RowOf(R::BigBonus) < 0) return false;
    std::vector<int> slots = Board();
    const int p = SteerBigWin(slots, BigColumn(), selected);
    if (p < 0) return false;
    if (p == selected) return true;
    SwapSlots(selected, p);
    DrawObject(std::min(selected, p), false, true);
    DrawObject(std::max(selected, p), false, true);
    return true;
}

void BigBonusLevel::SetBigSelectFail(int selected) {
    if (RowOf(R::BigBonus) < 0) return;
    std::vector<int> slots = Board();
    const int chosen = SteerBigMiss(slots, BigColumn(), selectedIndex, selected, [](int n) { return AsideDraw(0, n); });
    if (chosen < 0) return;
    SwapSlots(selected, chosen);
    DrawObject(std::min(selected, chosen), false, false);
    DrawObject(std::max(selected, chosen), false, false);
}

engine::Routine BigBonusLevel::BigSelect() {
    StageSceneData* sd = sData.get();
    const int bigRow = RowOf(R::BigBonus);
    const int last = static_cast<int>(bigMoneyList.size()) - 1;
    // Once the big prize ended the level, a later tap is no pick: the level has already handed back.
    if (bigHit) {
        selectCor = {};
        co_return;
    }
    while (!bigHit && !selectQueue.empty() && currentCount < currentMaxCount) {
        const int pick = selectQueue.front();
        selectQueue.pop_front();
        while (isPlaying) co_await engine::NextFrame{};
        isPlaying = true;
        co_await Lib::UtilRoutine::WaitPopup();
        const int r = SlotOf(pick);
        const int entry = r >= 0 && static_cast<std::size_t>(r) < bigMoneyList.size()
                              ? bigMoneyList[static_cast<std::size_t>(r)]
                              : 0;
        int money = 0;
        BonusGame* g = Game();
        for (std::size_t k = 0; k < rewardType.size(); ++k) {
            const float v = Value(static_cast<int>(k), r);
            switch (rewardType[k]) {
            case R::Grade:
                if (g) g->grade = static_cast<int>(v);
                break;
            case R::Coin:
                if (bigRow >= 0 && Value(bigRow, r) <= 0) money = entry;
                break;
            case R::Win:
                if (v > 0 && sd && selectType != EnumBonusLevelType::VS) sd->bonusState |= BS::Es_WinBonusGame;
                break;
            case R::Multi:
                if (g) g->multiplier += v;
                break;
            case R::SelectCount: (void)AddPicks(v, true); break;
            case R::BigBonus:
                if (entry >= 1) {
                    PlayBonusClip(winWavIndex);
                    money = entry;
                    if (r == last) bigHit = true;
                }
                break;
            default: break;
            }
        }
        if ((g = Game())) g->totalMoney += money, g->addedMoney = money;
        co_await BigPlayAction(pick);
        if ((g = Game())) g->SetLevelMoney();
        if (!bigHit) {
            ++currentCount;
            if (currentMaxCount - currentCount > 0)
                if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
        }
    }
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    selectCor = {};
    if (currentCount < currentMaxCount && !bigHit) co_return;
    if (sd) sd->bonusAction |= BA::Es_Next;
    if (bigHit) {
        EventBag::Trigger(EnumEvent::EvMs_BigBonusWin);
        ResetTryCount(); // also during an N-step mode
    }
    if (lastShowTime > 0) co_await engine::WaitForSeconds(lastShowTime);
    co_await Lib::UtilRoutine::WaitPopup();
    for (const auto& o : selectObjects)
        if (SelectObject* so = o.get()) so->ShowResult();
    co_await engine::WaitForSeconds(nextWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    if (!bigHit && (sd = sData.get()) && sd->nStep == -1) RaiseTryCount();
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
}

engine::Routine BigBonusLevel::BigPlayAction(int index) {
    if (!isImport) selectedIndex.push_back(index);
    const int order = currentCount;
    if (!isImport) {
        StartActionObjects(Game(), false);
        co_await engine::WaitForSeconds(actionWaitTime);
        co_await Lib::UtilRoutine::WaitPopup();
    }
    if (SelectObject* o = Object(index)) {
        if (isImport) o->isImporting = true;
        if (o->PlayAction) o->PlayAction(order);
    }
    co_await engine::WaitForSeconds(selectWaitTime);
    isPlaying = false;
    co_await Lib::UtilRoutine::WaitPopup();
}

// ----- Restore -----

void BigBonusLevel::ImportData() {
    TakeHubs();
    selectCount = currentCount = 0;
    if (StageSceneData* sd = sData.get(); sd && !sd->selPer.empty()) sd->currentSelPer = sd->selPer.back();
    SetRatio();
    if (const StageSceneData* sd = sData.get(); sd && sd->gameId == 500)
        if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    selectQueue.clear();
    const int n = ObjectCount();
    FitIndexPositions(n);
    ComputeLadder(false);
    const int big = bigMoneyList.empty() ? 0 : bigMoneyList.back();
    if (engine::Text* t = bigWinCoinText.get()) t->SetText("<sprite index=\"0\">" + UtilString::MoneyFormat(big));
    std::size_t k = 0;
    for (int i = 0; i < n; ++i) {
        SelectObject* o = Object(i);
        if (!o) continue;
        o->index = static_cast<short>(i);
        o->Init(rewardType);
        if (engine::Text* t = o->rewardText.get()) t->SetText("");
        DrawObject(i, true, false);
        if (Has(R::BigBonus) && k < moneyResult.size()) {
            if (engine::Text* label = moneyResult[k].get(); label && o->rewardText)
                label->SetText(o->rewardText->text());
            ++k;
        }
    }
    for (const auto& a : actionObjects)
        if (ActionObject* ao = a.get()) ao->Init();
    if (rollType != EnumRollType::None)
        if (RollObject* r = rollObject.get()) r->Init();
    if (selectType == EnumBonusLevelType::Select || selectType == EnumBonusLevelType::Select_Win)
        SelectAction = [this](int s) { Action_BigSelect(s); };
    else if (selectType == EnumBonusLevelType::Fail) SelectAction = [this](int s) { Action_Fail(s); };
    else if (selectType == EnumBonusLevelType::Pair) SelectAction = [this](int s) { Action_Pair(s); };
    StopSelectCor();
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(Opening());
}

engine::Routine BigBonusLevel::ImportCurrentCor() {
    StageSceneData* sd = sData.get();
    if (gameObject()) gameObject()->SetActive(true);
    ResetObjects();
    co_await engine::WaitForSeconds(0.1f);
    float appearTime = 0;
    co_await ImportAppear(false, appearTime);
    co_await engine::WaitForSeconds(appearTime);
    selectCount = currentCount = 0;
    const int bigRow = RowOf(R::BigBonus);
    const int last = static_cast<int>(bigMoneyList.size()) - 1;
    const std::vector<int> saved = selectedIndex;
    for (int p : saved) {
        const int object = ObjectForSaved(p, -1);
        if (object < 0) continue;
        co_await BigPlayAction(object);
        ++currentCount, ++selectCount;
        const int r = SlotOf(object);
        const int entry = r >= 0 && static_cast<std::size_t>(r) < bigMoneyList.size()
                              ? bigMoneyList[static_cast<std::size_t>(r)]
                              : 0;
        if (bigRow >= 0 && entry > 0 && r == last) bigHit = true;
    }
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    co_await engine::NextFrame{};
    if (currentCount >= currentMaxCount || bigHit) {
        if (BonusGame* g = Game()) g->isFinished = true;
        if ((sd = sData.get())) sd->bonusAction |= BA::Es_Next;
        if (bigHit) {
            EventBag::Trigger(EnumEvent::EvMs_BigBonusWin);
            ResetTryCount();
        } else if (sd && sd->nStep == -1) {
            RaiseTryCount();
        }
        if (lastShowTime > 0) co_await engine::WaitForSeconds(lastShowTime);
        co_await Lib::UtilRoutine::WaitPopup();
        for (const auto& o : selectObjects)
            if (SelectObject* so = o.get()) so->ShowResult();
        co_await engine::WaitForSeconds(nextWaitTime);
        co_await Lib::UtilRoutine::WaitPopup();
        EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
        ClearImporting(false);
    } else {
        ClearImporting(true);
    }
    isImport = false;
}

} // namespace Tarvo::StageScene_v2::Bonus

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/bonus/BonusComponents.h"

namespace Tarvo::StageScene_v2::Bonus {

void RegisterBigBonusLevel(engine::ComponentRegistry& registry) {
    using C = BigBonusLevel;
    registry.Register<C>(
        "BigBonusLevel",
        [](engine::ComponentBuilder<C>& b) {
            b.Field("uiAppear", &C::uiAppear)
                .Field("appearActionTime", &C::appearActionTime)
                .Field("disappearTime", &C::disappearTime)
                .Field("bigBonusAppear", &C::bigBonusAppear)
                .Field("moneyResult", &C::moneyResult)
                .Field("resultObjects", &C::resultObjects)
                .Field("baseBigBonusCount", &C::baseBigBonusCount)
                .Field("bigBonusCountText", &C::bigBonusCountText)
                .Field("bigWinCoinText", &C::bigWinCoinText)
                .Method("SelectEnable", &C::SelectEnable)
                .Method("SelectDisable", &C::SelectDisable);
        },
        "GameLevel");
}

} // namespace Tarvo::StageScene_v2::Bonus
