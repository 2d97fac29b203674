// Outcomes decided before the tap: the decided kind of reward is moved under the tapped object by swapping
// the hidden slots of two objects, and both objects are drawn again. The board's values stay, except in
// the no-fail fallback, which rewrites at most two slots. Every random choice here leaves the engine's
// shared generator as it found it.

#include <algorithm>
#include <string>

#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/BonusRandom.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

using Lib::TextFormat;
using Lib::UtilNumber;
using Lib::UtilString;
using R = Lib::EnumBonusSelectReward;

namespace {
void ShowLabel(engine::Text* t, bool on) {
    if (t && t->gameObject()) t->gameObject()->SetActive(on);
}
} // namespace

void GameLevel::SetMultiResult(int selected) {
    const StageSceneData* sd = sData.get();
    if (!sd || !Has(R::Multi)) return;
    const int target = sd->selectedMultiplierIndex;
    if (SlotOf(selected) == target) return;
    for (int i = 0; i < ObjectCount(); ++i) {
        if (SlotOf(i) != target) continue;
        SwapSlots(selected, i);
        PairRefresh(selected, i, Refresh::Multi);
        return;
    }
}

bool GameLevel::SetSelectNoFail(int selected) {
    const int d = DecidingRow(false);
    if (d < 0) return false;
    const int c = CoinRow();
    const bool bags = !selCntNumRef.empty();
    const float tapped = Value(d, SlotOf(selected));
    int t = 0;
    const auto candidatesWhere = [&](auto pred) {
        searchList.clear();
        for (int i = 0; i < ObjectCount(); ++i) {
            if (i == selected || std::find(selectedIndex.begin(), selectedIndex.end(), i) != selectedIndex.end())
                continue;
            if (pred(Value(d, SlotOf(i)))) searchList.push_back(i);
        }
    };
    if (bags) {
        if (selCntNum.size() != selCntNumRef.size()) selCntNum = selCntNumRef;
        const std::size_t row = static_cast<std::size_t>(
            std::clamp(winCount, 0, static_cast<int>(selCntNum.size()) - 1));
        Lib::GlobalData* gd = gData.get();
        t = UtilNumber::SelCntPick(selCntNum[row], selCntNumRef[row], gd ? &gd->rnd : nullptr,
                                   UtilNumber::Refill::CopyOverlap) +
            1;
        engine::Log::Warning(TextFormat::Format("select cnt {0}", t));
        if (static_cast<int>(tapped) == t) return true;
        candidatesWhere([t](float v) { return static_cast<int>(v) == t; });
    } else {
        if (tapped > 0) return true;
        candidatesWhere([](float v) { return v > 0; });
    }
    if (!searchList.empty()) {
        const int chosen = searchList[static_cast<std::size_t>(AsideDraw(0, static_cast<int>(searchList.size())))];
        SwapSlots(selected, chosen);
        PairRefresh(selected, chosen, Refresh::NoFail);
        return true;
    }
    if (!bags) {
        engine::Log::Error("set bonus no fail failed.");
        return false;
    }
    // No slot holds the drawn count: the tapped slot is rewritten to it, and a lost failing slot moves on.
    const int s = SlotOf(selected);
    const float old = tapped;
    if (t >= 1) {
        SetValue(d, s, static_cast<float>(t));
        if (SelectObject* o = Object(selected)) {
            o->grade = static_cast<short>(t);
            if (c >= 0) {
                const StageSceneData* sd = sData.get();
                const float bet = sd ? sd->AvgTotalBet() : 0.0f;
                const int amount = UtilNumber::CutNumberHead(
                    bet * static_cast<float>(t) * static_cast<float>(PlayerLevel()), 3);
                SetValue(c, s, static_cast<float>(amount));
                engine::Text* label = o->RewardLabel();
                ShowLabel(label, false);
                ShowLabel(label, true);
                if (label) label->SetText(UtilString::BigMoneyFormat(amount, 3));
            }
        }
    }
    if (old == 0) {
        candidatesWhere([](float v) { return v > 0; });
        if (!searchList.empty()) {
            const int chosen = searchList[static_cast<std::size_t>(AsideDraw(0, static_cast<int>(searchList.size())))];
            const int cs = SlotOf(chosen);
            SetValue(d, cs, 0);
            if (SelectObject* o = Object(chosen)) {
                o->grade = 0;
                if (c >= 0) {
                    SetValue(c, cs, 0);
                    ShowLabel(o->RewardLabel(), false);
                }
            }
        }
    }
    return true;
}

void GameLevel::SetSelectFail2(int selected) {
    const int d = DecidingRow(true);
    if (d < 0) return;
    const float tapped = Value(d, SlotOf(selected));
    searchList.clear();
    const auto free = [this, selected](int i) {
        return i != selected && std::find(selectedIndex.begin(), selectedIndex.end(), i) == selectedIndex.end();
    };
    if (tapped <= 0) {
        if (selCntNumRef.empty()) return;
        if (selCntNum.size() != selCntNumRef.size()) selCntNum = selCntNumRef;
        const std::size_t row = static_cast<std::size_t>(
            std::clamp(winCount, 0, static_cast<int>(selCntNum.size()) - 1));
        Lib::GlobalData* gd = gData.get();
        const int t = UtilNumber::SelCntPick(selCntNum[row], selCntNumRef[row], gd ? &gd->rnd : nullptr,
                                             UtilNumber::Refill::CopyOverlap) +
                      1;
        if (static_cast<int>(tapped) == t) return;
        for (int i = 0; i < ObjectCount(); ++i)
            if (free(i) && static_cast<int>(Value(d, SlotOf(i))) == t) searchList.push_back(i);
    } else {
        for (int i = 0; i < ObjectCount(); ++i)
            if (free(i) && Value(d, SlotOf(i)) <= 0) searchList.push_back(i);
    }
    if (searchList.empty()) return;
    const int chosen = searchList[static_cast<std::size_t>(AsideDraw(0, static_cast<int>(searchList.size())))];
    SwapSlots(selected, chosen);
    PairRefresh(selected, chosen, Refresh::Fail2);
}

void GameLevel::RefreshObject(int object, Refresh member) {
    SelectObject* o = Object(object);
    if (!o) return;
    const StageSceneData* sd = sData.get();
    const int s = SlotOf(object);
    if (engine::Text* t = o->rewardText.get()) t->SetText("");
    const int coin = member == Refresh::FailOld ? RowOf(R::Coin) : CoinRow();
    int g = -1;
    if (coin >= 1) {
        float best = 0;
        const auto& row = rewardValue[static_cast<std::size_t>(coin)];
        for (int i = 0; i < row.Count(); ++i) best = std::max(best, row.Item(i));
        g = UtilNumber::FindCutGrade(best, -1);
    }
    const float bet = sd ? sd->AvgTotalBet() : 0.0f;
    const int lev = PlayerLevel();
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const int row = static_cast<int>(k);
        const float v = Value(row, s);
        engine::Text* text = o->rewardText.get();
        switch (rewardType[k]) {
        case R::OX:
            if (engine::GameObject* ro = o->rewardObj.get()) ro->SetActive(v != 0);
            break;
        case R::Grade:
        case R::Count: o->grade = static_cast<short>(v); break;
        case R::Coin:
            if (fixedReward) {
                if (engine::Text* label = o->RewardLabel())
                    label->SetText(UtilString::BigMoneyFormat(static_cast<int>(v), 3));
                break;
            }
            if (!text) break;
            switch (member) {
            case Refresh::Multi:
                text->SetText(v == 0 ? "" : UtilString::NumberFormat(static_cast<int>(v), g, true));
                break;
            case Refresh::Success:
            case Refresh::NoFail:
                if (v == 0) {
                    text->SetText("");
                } else {
                    ShowLabel(text, true);
                    text->SetText(UtilString::NumberFormat(static_cast<int>(v), g, true));
                }
                break;
            case Refresh::Fail:
            case Refresh::Fail2:
                if (member == Refresh::Fail || member == Refresh::Fail2) ShowLabel(text, true);
                [[fallthrough]];
            case Refresh::FailOld:
                if (v == 0) text->SetText("");
                else if (text->text().empty()) text->SetText(UtilString::NumberFormat(static_cast<int>(v), g, true));
                else
                    text->SetText(TextFormat::Format("{0}{1}{2}", text->text(), "\r\n",
                                                     UtilString::BigMoneyFormat(static_cast<int>(v), 3)));
                break;
            }
            break;
        case R::Win:
            if (!findObjects.empty() && static_cast<std::size_t>(object) < findObjects.size())
                if (engine::GameObject* f = findObjects[static_cast<std::size_t>(object)].get()) f->SetActive(v > 0);
            break;
        case R::Multi:
            if (BonusGame* game = Game()) game->isMulti = true;
            AddMultiplierLine(text, v);
            break;
        case R::SelectCount:
            if (v > 0) {
                if (text && text->text().empty()) ShowLabel(text, false);
                if (engine::GameObject* ro = o->rewardObj.get()) ro->SetActive(true);
            } else if (engine::GameObject* ro = o->rewardObj.get()) {
                ro->SetActive(false);
            }
            break;
        case R::BigBonus:
            if (engine::GameObject* ro = o->rewardObj.get()) ro->SetActive(v > 0);
            break;
        case R::Find: break;
        case R::CountCoin: {
            if (member == Refresh::Multi || member == Refresh::FailOld) break;
            int amount = 0;
            const float per = static_cast<std::size_t>(s) < currentSelPer.size()
                                  ? currentSelPer[static_cast<std::size_t>(s)]
                                  : 0.0f;
            if (member == Refresh::Success || member == Refresh::Fail2) {
                amount = UtilNumber::CutNumberHead(per * bet, 3);
            } else {
                // A board without an OX or Count row counts 0.
                const float count = oxIndex >= 0 ? static_cast<float>(static_cast<int>(Value(oxIndex, s))) : 0.0f;
                amount = UtilNumber::CutNumberHead(bet * count * static_cast<float>(lev), 3);
            }
            SetValue(row, s, static_cast<float>(amount));
            engine::Text* label = o->RewardLabel();
            if ((member == Refresh::Fail || member == Refresh::NoFail) && amount == 0) {
                ShowLabel(label, false);
            } else if (label) {
                if (member != Refresh::Success && member != Refresh::Fail2) ShowLabel(label, true);
                label->SetText(UtilString::BigMoneyFormat(amount, 3));
            }
            break;
        }
        }
    }
}

} // namespace Tarvo::StageScene_v2::Bonus
