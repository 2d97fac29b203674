#include "stage_v1/bonus/MiniJackpotLevel.h"

#include <algorithm>
#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "stage_kernel/bonus/BigBonusMath.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusHub.h"
#include "stage_v1/bonus/BonusNames.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::TextFormat;
using Lib::UtilNumber;
using Lib::UtilString;
using R = EnumBonusSelectReward;
namespace PB = StageKernel::PickBonus;

namespace {
const int kAppear = Hash("appear");
const int kImport = Hash("import");
const int kImportAct = Hash("importAct");

void ShowObject(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
} // namespace

void MiniJackpotLevel::Awake() {
    GameLevel::Awake();
    maxJackpotCount = ObjectCount() - 1;
}

int MiniJackpotLevel::Budget() const {
    const StageSceneData* sd = sData.get();
    const int tries = sd ? sd->jackpotTryCount : 0;
    return tries == 0 ? 1 : tries;
}

std::vector<float> MiniJackpotLevel::BigColumn() const {
    const int b = RowOf(R::BigBonus);
    if (b < 0) return {};
    const auto& col = rewardValue[static_cast<std::size_t>(b)].col;
    return col ? *col : std::vector<float>{};
}

int MiniJackpotLevel::DisplayGrade() const {
    return jpMoneyList.empty() ? 0 : UtilNumber::FindCutGrade(static_cast<float>(jpMoneyList.back()), -1);
}

void MiniJackpotLevel::SetRatio() {
    TakeHubs();
    const int n = ObjectCount();
    if (currentSelPer.empty()) currentSelPer.assign(static_cast<std::size_t>(n), 0.0f);
    if (const std::vector<float>* shares = StageShares())
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) && i < shares->size() && i < currentSelPer.size(); ++i)
            currentSelPer[i] = (*shares)[i];
    currentMaxCount = Budget();
    PB::ScaleBigShares(currentSelPer, currentMaxCount);
}

void MiniJackpotLevel::BindSelectAction(bool import) {
    switch (selectType) {
    case EnumBonusLevelType::Pair: SelectAction = [](int) {}; break;
    case EnumBonusLevelType::Fail: SelectAction = [this](int s) { Action_Fail(s); }; break;
    case EnumBonusLevelType::Select: SelectAction = [this](int s) { Action_Select(s); }; break;
    // A restore binds the pick for it; a live play does the same, or the level would take no tap.
    case EnumBonusLevelType::Select_Win: SelectAction = [this](int s) { Action_Select(s); }; break;
    default: (void)import; break;
    }
}

void MiniJackpotLevel::Init() {
    TakeHubs();
    StageSceneData* sd = sData.get();
    if (sd) sd->manipulate = true;
    jackpotHit = setsuccessed = winBonusSelect = false;
    if (engine::Text* t = jackpotCountText.get()) t->SetText(TextFormat::Format("{0}", sd ? sd->jackpotTryCount : 0));
    currentMaxCount = Budget();
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount));
    selectQueue.clear();
    selectedIndex.clear();
    winCount = AsideDraw(0, currentMaxCount);
    SetRatio();
    const int n = ObjectCount();
    FitIndexPositions(n);
    if (!isImport) Lib::UtilArray::Shuffle(indexPosition, 0, -1);
    selectCount = currentCount = 0;
    const BonusHub hub(sd, gData.get());
    const float bm = static_cast<float>(hub.BonusMoney());
    const int entries = static_cast<int>(BigColumn().size());
    if (static_cast<int>(jpMoneyList.size()) != entries) jpMoneyList.assign(static_cast<std::size_t>(entries), 0);
    if (static_cast<int>(currentSelPer.size()) >= entries)
        for (int i = 0; i < entries; ++i) {
            const int v = UtilNumber::CutNumberHead(
                static_cast<float>(static_cast<int>(currentSelPer[static_cast<std::size_t>(i)] * bm)), 3);
            jpMoneyList[static_cast<std::size_t>(i)] = v == 0 ? 1 : v;
        }
    const int g = DisplayGrade();
    const int top = jpMoneyList.empty() ? 0 : jpMoneyList.back();
    if (engine::Text* t = bigWinCoinText.get())
        t->SetText(TextFormat::Format("<sprite index=\"0\">{0}", UtilString::NumberFormat(top, g, true)));
    if (sd) {
        auto& ua = sd->udpAnalyticsData;
        ua.minReward = bm <= static_cast<float>(static_cast<int>(std::nearbyint(hub.MinReward()))) ? 1 : 0;
        const float perBet = hub.AvgTotalBet() * static_cast<float>(hub.PlayerLevel());
        ua.mul = perBet > 0 ? static_cast<int>(std::nearbyint(static_cast<float>(top) / perBet * 10.0f)) : 0;
        ua.tbm = static_cast<std::int64_t>(ua.mul) * sd->lineCount;
    }
    std::size_t nextResult = 0;
    for (int e = 0; e < n; ++e) LayoutBig(e, g, false, nextResult);
    for (const auto& a : actionObjects)
        if (auto* o = a.get()) o->Init();
    if (rollType != EnumRollType::None)
        if (RollObject* r = rollObject.get()) r->Init();
    BindSelectAction(false);
    StopSelectCor();
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(StartCor());
}

void MiniJackpotLevel::Init_old() {
    TakeHubs();
    currentMaxCount = maxCount;
    if (BonusGame* g = Game()) g->totalMoney = 0;
    const StageSceneData* sd = sData.get();
    const int shown = (sd ? sd->jackpotTryCount : 0) - baseJackpotCount;
    for (std::size_t i = 0; i < findObjects.size(); ++i) SetActive(findObjects[i], static_cast<int>(i) < shown);
    for (std::size_t i = 0; i < resultObjects.size(); ++i) SetActive(resultObjects[i], static_cast<int>(i) == shown);
    for (int e = 0; e < ObjectCount(); ++e) {
        SelectObject* o = Object(e);
        if (!o) continue;
        o->index = static_cast<short>(e);
        o->Init(rewardType);
        const int grade = static_cast<int>(Value(RowOf(R::BigBonus), SlotOf(e)));
        if (engine::Text* t = o->rewardText.get())
            t->SetText(UtilString::MoneyFormat(static_cast<int>(std::nearbyint(SaveMoney(grade)))));
    }
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(StartCor());
}

int MiniJackpotLevel::SetJackpot(int object, int money, int grade) {
    SelectObject* o = Object(object);
    const std::string text = UtilString::NumberFormat(money, grade);
    if (o)
        if (engine::Text* t = o->rewardText.get()) t->SetText(text);
    return money;
}

void MiniJackpotLevel::LayoutBig(int e, int g, bool import, std::size_t& nextResult) {
    SelectObject* o = Object(e);
    if (!o) return;
    const int s = SlotOf(e);
    const std::size_t si = static_cast<std::size_t>(std::max(s, 0));
    o->index = static_cast<short>(e);
    o->Init(rewardType);
    if (import) o->isImporting = true;
    if (engine::Text* t = o->rewardText.get()) t->SetText("");
    const auto copyToResult = [&] {
        if (nextResult >= moneyResult.size()) return;
        engine::Text* target = moneyResult[nextResult++].get();
        if (engine::Text* t = o->rewardText.get(); target && t) target->SetText(t->text());
    };
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const int row = static_cast<int>(k);
        const float v = Value(row, s);
        engine::Text* text = o->rewardText.get();
        const bool empty = !text || text->text().empty();
        switch (rewardType[k]) {
        case R::OX:
            oxIndex = row;
            if (import) {
                const int idx = static_cast<int>(v);
                if (engine::Image* img = o->rewardImage.get())
                    if (idx >= 0 && static_cast<std::size_t>(idx) < rewardImages.size())
                        img->SetSprite(rewardImages[static_cast<std::size_t>(idx)]);
                o->grade = static_cast<short>(idx);
            } else {
                ShowObject(o->rewardImage.get(), v != 0);
            }
            break;
        case R::Grade: o->grade = static_cast<short>(v); break;
        case R::Coin:
            if (!text) break;
            if (v == 0) {
                text->SetText("");
            } else if (empty) {
                if (import) {
                    text->SetText(UtilString::NumberFormat(static_cast<int>(v), g, true));
                } else if (si < jpMoneyList.size()) {
                    text->SetText(UtilString::NumberFormat(jpMoneyList[si], g));
                }
            } else {
                text->SetText(TextFormat::Format("{0}{1}{2}", text->text(), "\r\n",
                                                 UtilString::BigMoneyFormat(static_cast<int>(v), 3)));
            }
            if (!import) copyToResult();
            break;
        case R::Win:
            if (static_cast<std::size_t>(e) < findObjects.size())
                SetActive(findObjects[static_cast<std::size_t>(e)], v > 0);
            break;
        case R::Multi:
            if (BonusGame* game = Game()) game->isMulti = true;
            if (text) {
                if (empty) text->SetText(TextFormat::Format("x{0}", v));
                else text->SetText(TextFormat::Format("{0}{1}x{2}", text->text(), "\r\n", v));
            }
            break;
        case R::SelectCount:
            if (import) {
                if (v > 0 && text) {
                    if (empty) text->SetText("Pick Again");
                    else text->SetText(TextFormat::Format("{0}{1}+{2}Again", text->text(), "\r\n", "\r\n"));
                }
            } else if (v > 0) {
                if (empty) ShowObject(text, false);
                ShowObject(o->rewardImage.get(), true);
            } else {
                ShowObject(o->rewardImage.get(), false);
            }
            break;
        case R::BigBonus:
            if (si < jpMoneyList.size()) jpMoneyList[si] = SetJackpot(e, jpMoneyList[si], g);
            if (o->rewardImage) {
                ShowObject(o->rewardImage.get(), true);
                if (v <= 0) ShowObject(o->rewardImage.get(), false);
            }
            if (import) copyToResult();
            break;
        default: break;
        }
    }
}

void MiniJackpotLevel::RefreshObject(int e, Refresh member) {
    SelectObject* o = Object(e);
    if (!o) return;
    engine::Text* text = o->rewardText.get();
    if (text) text->SetText("");
    const int s = SlotOf(e);
    const std::size_t si = static_cast<std::size_t>(std::max(s, 0));
    const int g = DisplayGrade();
    const int amount = si < jpMoneyList.size() ? jpMoneyList[si] : 0;
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const int row = static_cast<int>(k);
        const float v = Value(row, s);
        switch (rewardType[k]) {
        case R::OX:
            oxIndex = row;
            ShowObject(o->rewardImage.get(), v != 0);
            break;
        case R::Grade: o->grade = static_cast<short>(v); break;
        case R::Coin:
            if (!text) break;
            if (member == Refresh::Success) text->SetText(UtilString::NumberFormat(amount, g, true));
            else if (v == 0) text->SetText("");
            else if (text->text().empty()) text->SetText(UtilString::NumberFormat(amount, g, true));
            else
                text->SetText(TextFormat::Format("{0}{1}{2}", text->text(), "\r\n",
                                                 UtilString::BigMoneyFormat(static_cast<int>(v), 3)));
            break;
        case R::Win:
            if (static_cast<std::size_t>(e) < findObjects.size() && v > 0)
                SetActive(findObjects[static_cast<std::size_t>(e)], true);
            break;
        case R::Multi: AddMultiplierLine(text, v); break;
        case R::SelectCount:
            if (v > 0) {
                if (text && text->text().empty()) ShowObject(text, false);
                ShowObject(o->rewardImage.get(), true);
            } else {
                ShowObject(o->rewardImage.get(), false);
            }
            break;
        case R::BigBonus:
            (void)SetJackpot(e, amount, g);
            if (o->rewardImage) ShowObject(o->rewardImage.get(), v > 0);
            break;
        default: break;
        }
    }
}

void MiniJackpotLevel::SetMaxMoney() {
    engine::Text* label = maxMoneyText.get();
    if (!label) return;
    const float last = currentSelPer.empty() ? 0.0f : currentSelPer.back();
    const int amount = static_cast<int>(last * BonusMoney());
    label->SetText(UtilString::NumberFormat(amount, UtilNumber::FindCutGrade(static_cast<float>(amount), -1), true));
}

// ----- Picks -----

bool MiniJackpotLevel::SetBigSuccess(int selected) {
    const int p = PB::SteerBigWin(indexPosition, BigColumn(), selected);
    if (p < 0) return false;
    if (p != selected) PairRefresh(selected, p, Refresh::Success);
    return true;
}

void MiniJackpotLevel::SetBigFail(int selected) {
    const int chosen = PB::SteerBigMiss(indexPosition, BigColumn(), selectedIndex, selected,
                                        [](int n) { return AsideDraw(0, n); });
    if (chosen >= 0) PairRefresh(selected, chosen, Refresh::Fail);
}

void MiniJackpotLevel::Action_Select(int selected) {
    StageSceneData* sd = sData.get();
    if (!sd || sd->winBonusGame) return;
    if (sd->manipulate && !setsuccessed && !winBonusSelect) {
        if (sd->bigbonusWin && selectCount >= winCount) {
            setsuccessed = true;
            (void)SetBigSuccess(selected);
        } else {
            SetBigFail(selected);
        }
    }
    if (currentCount >= currentMaxCount) return;
    selectQueue.push_back(selected);
    ++selectCount;
    if (selectCount <= currentMaxCount)
        if (SelectObject* o = Object(selected); o && o->SelectStopAction) o->SelectStopAction();
    if (!selectCor) selectCor = StartCoroutine(BigSelect());
}

engine::Routine MiniJackpotLevel::BigSelect() {
    if (jackpotHit) {
        selectCor = {};
        co_return;
    }
    const int lastSlot = static_cast<int>(BigColumn().size()) - 1;
    while (!selectQueue.empty() && currentCount < currentMaxCount) {
        const int pick = selectQueue.front();
        selectQueue.pop_front();
        lastPick_ = pick;
        while (isPlaying) co_await engine::NextFrame{};
        isPlaying = true;
        co_await Lib::UtilRoutine::WaitPopup();
        const int slot = SlotOf(pick);
        const std::size_t si = static_cast<std::size_t>(std::max(slot, 0));
        const int amount = si < jpMoneyList.size() ? jpMoneyList[si] : 0;
        const int b = RowOf(R::BigBonus);
        int m = 0;
        StageSceneData* sd = sData.get();
        BonusGame* g = Game();
        for (std::size_t k = 0; k < rewardType.size(); ++k) {
            const float v = Value(static_cast<int>(k), slot);
            switch (rewardType[k]) {
            case R::Grade:
                if (g) g->grade = static_cast<int>(v);
                break;
            case R::Coin:
                if (b >= 0 && Value(b, slot) <= 0) m = amount;
                break;
            case R::Win:
                if (selectType != EnumBonusLevelType::VS && v > 0 && sd) sd->winBonusGame = true;
                break;
            case R::SelectCount: (void)AddPicks(v, true); break;
            case R::BigBonus:
                if (amount >= 1) m = amount;
                if (slot == lastSlot) jackpotHit = true;
                break;
            default: break;
            }
        }
        if (g) g->AddWin(m);
        co_await BigPlayAction(pick, false);
        if ((g = Game())) g->SetLevelMoney();
        if (jackpotHit) break;
        ++currentCount;
        if (currentMaxCount - currentCount > 0)
            if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    }
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    selectCor = {};
    if (currentCount < currentMaxCount && !jackpotHit) co_return;
    co_await EndPlay();
}

void MiniJackpotLevel::SettleTryCount() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (jackpotHit) {
        EventBag::Trigger(EnumEvent::EvMs_BigBonusWin);
        sd->jackpotTryCount = baseJackpotCount;
    } else {
        sd->jackpotTryCount = std::min(sd->jackpotTryCount + 1, maxJackpotCount);
    }
}

engine::Routine MiniJackpotLevel::EndPlay() {
    SettleTryCount();
    if (lastShowTime > 0) co_await engine::WaitForSeconds(lastShowTime);
    co_await Lib::UtilRoutine::WaitPopup();
    for (int i = 0; i < ObjectCount(); ++i)
        if (SelectObject* o = Object(i)) o->ShowResult();
    co_await engine::WaitForSeconds(nextWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
}

engine::Routine MiniJackpotLevel::BigPlayAction(int position, bool import) {
    engine::Ref<SelectObject> ref = Object(position);
    if (!isImport) selectedIndex.push_back(position);
    const int nth = currentCount;
    if (!isImport) {
        StartActionObjects(Game(), false);
        co_await engine::WaitForSeconds(actionWaitTime);
        co_await Lib::UtilRoutine::WaitPopup();
    }
    if (SelectObject* o = ref.get()) {
        if (isImport || import) o->isImporting = true;
        if (o->PlayAction) o->PlayAction(nth);
    }
    co_await engine::WaitForSeconds(selectWaitTime);
    isPlaying = false;
    co_await Lib::UtilRoutine::WaitPopup();
}

void MiniJackpotLevel::Action_Fail(int selected) {
    if (currentCount >= currentMaxCount) return;
    selectQueue.push_back(selected);
    const int slot = SlotOf(selected);
    const std::size_t si = static_cast<std::size_t>(std::max(slot, 0));
    const int amount = si < jpMoneyList.size() ? jpMoneyList[si] : 0;
    BonusGame* g = Game();
    float lastValue = 1;
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const float v = Value(static_cast<int>(k), slot);
        switch (rewardType[k]) {
        case R::Coin:
        case R::BigBonus:
            if (g) g->totalMoney = BonusGame::Saturated(g->totalMoney, amount);
            lastValue = v;
            break;
        case R::Multi:
            if (g) g->multiplier += v;
            lastValue = v;
            break;
        case R::SelectCount:
            currentMaxCount += static_cast<int>(v);
            lastValue = v;
            break;
        default: break;
        }
    }
    if (lastValue == 0) ++currentCount;
    if (!selectCor) selectCor = StartCoroutine(BigSelectFail());
}

engine::Routine MiniJackpotLevel::BigSelectFail() {
    while (!selectQueue.empty() && currentCount < currentMaxCount) {
        const int pick = selectQueue.front();
        selectQueue.pop_front();
        while (isPlaying) co_await engine::NextFrame{};
        isPlaying = true;
        co_await Lib::UtilRoutine::WaitPopup();
        if (oxIndex < 0 || Value(oxIndex, SlotOf(pick)) != 0) co_await BigPlayAction(pick, false);
        else co_await BigPlayFailAction(pick);
    }
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    selectCor = {};
    if (currentCount != currentMaxCount) {
        if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
        co_return;
    }
    if (lastShowTime > 0) co_await engine::WaitForSeconds(lastShowTime);
    co_await Lib::UtilRoutine::WaitPopup();
    for (int i = 0; i < ObjectCount(); ++i)
        if (SelectObject* o = Object(i)) {
            if (oxIndex < 0 || Value(oxIndex, SlotOf(i)) != 0) o->ShowResult();
            else o->ShowFailResult();
        }
    co_await engine::WaitForSeconds(nextWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
}

engine::Routine MiniJackpotLevel::BigPlayFailAction(int position) {
    engine::Ref<SelectObject> ref = Object(position);
    selectedIndex.push_back(position);
    const int nth = currentCount - 1;
    for (const auto& a : actionObjects)
        if (auto* ao = a.get(); ao && ao->Action) ao->Action();
    co_await engine::WaitForSeconds(actionWaitTime);
    co_await Lib::UtilRoutine::WaitPopup();
    if (SelectObject* o = ref.get(); o && o->PlayFailAction) o->PlayFailAction(nth, true);
    co_await engine::WaitForSeconds(selectWaitTime);
    isPlaying = false;
    co_await Lib::UtilRoutine::WaitPopup();
}

// ----- Showing and hiding -----

engine::Routine MiniJackpotLevel::StartCor() {
    if (!isImport) {
        co_await engine::WaitForSeconds(appearActionTime);
        co_await Lib::UtilRoutine::WaitPopup();
    }
    for (int i = 0; i < ObjectCount(); ++i)
        if (SelectObject* o = Object(i)) o->PlayStart();
}

void MiniJackpotLevel::Appear() {
    if (gameObject()) gameObject()->SetActive(true);
    StartCoroutine(AppearCor(uiAppear));
}

void MiniJackpotLevel::AppearNext() {
    for (const auto& r : bigBonusAppear) {
        engine::Animator* a = r.get();
        if (isImport && HasState(a, kImport)) a->Play(kImport, 0);
        else PlayState(a, kAppear);
    }
}

float MiniJackpotLevel::Disappear() {
    const float longest = PlayDisappear(uiAppear);
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(HideAfterDisappearCor());
    return disappearTime != 0 ? disappearTime : longest;
}

void MiniJackpotLevel::SelectEnable() {
    if (StageSceneData* sd = sData.get()) sd->selectEnable = true;
}

void MiniJackpotLevel::SelectDisable() {
    if (StageSceneData* sd = sData.get()) sd->selectEnable = false;
}

// ----- Restore -----

void MiniJackpotLevel::ImportData() {
    TakeHubs();
    selectCount = currentCount = 0;
    SetRatio();
    const StageSceneData* sd = sData.get();
    if (sd && sd->gameId == 500)
        if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    selectQueue.clear();
    const float bm = BonusMoney();
    const int entries = static_cast<int>(BigColumn().size());
    if (static_cast<int>(jpMoneyList.size()) != entries) jpMoneyList.assign(static_cast<std::size_t>(entries), 0);
    if (static_cast<int>(currentSelPer.size()) >= entries)
        for (int i = 0; i < entries; ++i)
            jpMoneyList[static_cast<std::size_t>(i)] = UtilNumber::CutNumberHead(
                static_cast<float>(static_cast<int>(currentSelPer[static_cast<std::size_t>(i)] * bm)), 3);
    const int g = DisplayGrade();
    std::size_t nextResult = 0;
    for (int e = 0; e < ObjectCount(); ++e) LayoutBig(e, g, true, nextResult);
    for (const auto& a : actionObjects)
        if (auto* o = a.get()) {
            o->Init();
            o->isImporting = true;
        }
    if (rollType != EnumRollType::None)
        if (RollObject* r = rollObject.get()) r->Init();
    BindSelectAction(true);
    StopSelectCor();
    if (gameObject() && gameObject()->activeInHierarchy()) StartCoroutine(StartCor());
}

engine::Routine MiniJackpotLevel::ImportCurrentCor() {
    if (gameObject()) gameObject()->SetActive(true);
    ResetObjects();
    co_await engine::WaitForSeconds(0.1f);
    for (const auto& o : objectOnEnable) SetActive(o, true);
    for (const auto& r : appearAction) {
        engine::Animator* a = r.get();
        if (!a) continue;
        Activate(a);
        if (HasParam(a, kImport)) a->SetTrigger(kImport);
        else if (HasState(a, kImport)) a->Play(kImport, 0);
        else TriggerOrPlay(a, kAppear);
    }
    co_await engine::NextFrame{};
    float longest = LongestState(appearAction);
    for (const auto& r : importActions) {
        engine::Animator* a = r.get();
        if (!a) continue;
        Activate(a);
        if (HasParam(a, kImportAct)) a->SetTrigger(kImportAct);
        else if (HasState(a, kImportAct)) a->Play(kImportAct, 0);
        else TriggerOrPlay(a, kAppear);
    }
    if (!importActions.empty()) {
        co_await engine::NextFrame{};
        longest = std::max(longest, LongestState(importActions));
    }
    co_await engine::WaitForSeconds(longest);
    selectCount = currentCount = 0;
    const bool failLevel = selectType == EnumBonusLevelType::Fail;
    const int lastSlot = static_cast<int>(BigColumn().size()) - 1;
    const std::vector<int> record = selectedIndex;
    for (int saved : record) {
        const int pos = ObjectForSaved(saved, -1);
        if (pos >= 0) co_await BigPlayAction(pos, true);
        if (!failLevel) ++currentCount, ++selectCount;
        if (pos < 0) continue;
        const int slot = SlotOf(pos);
        StageSceneData* sd = sData.get();
        if (ReplayWins(pos, false) && sd) sd->bonusState |= EnumBonusState::Es_WinBonusGame;
        const std::size_t si = static_cast<std::size_t>(std::max(slot, 0));
        if (slot == lastSlot && si < jpMoneyList.size() && jpMoneyList[si] > 0) jackpotHit = true;
    }
    if (currentCount == currentMaxCount || jackpotHit) {
        if (StageSceneData* sd = sData.get()) sd->bonusAction |= EnumBonusAction::Es_Next;
        isImport = false;
        ClearImporting(false);
        co_await EndPlay();
        co_return;
    }
    ClearImporting(true);
    isImport = false;
}

} // namespace Tarvo::StageScene::Bonus

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

namespace Tarvo::StageScene::Bonus {

void RegisterMiniJackpotLevel(engine::ComponentRegistry& registry) {
    using C = MiniJackpotLevel;
    registry.Register<C>(
        "v1:MiniJackpotLevel",
        [](engine::ComponentBuilder<C>& b) {
            b.Field("uiAppear", &C::uiAppear)
                .Field("appearActionTime", &C::appearActionTime)
                .Field("disappearTime", &C::disappearTime)
                .Field("bigBonusAppear", &C::bigBonusAppear)
                .Field("moneyResult", &C::moneyResult)
                .Field("resultObjects", &C::resultObjects)
                .Field("baseJackpotCount", &C::baseJackpotCount)
                .Field("jackpotCountText", &C::jackpotCountText)
                .Field("bigWinCoinText", &C::bigWinCoinText)
                .Method("SelectEnable", &C::SelectEnable)
                .Method("SelectDisable", &C::SelectDisable);
        },
        "v1:GameLevel");
}

} // namespace Tarvo::StageScene::Bonus
