// A level rebuilt from a saved game: the board is drawn from the saved hidden positions without a
// shuffle, the saved picks are replayed as animations only (nothing is paid again) and the counters are
// counted back up; the level then waits for the rest of its taps, or ends when it was already over.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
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
using R = Lib::EnumBonusSelectReward;
using BS = EnumBonusState;

void GameLevel::ImportData() {
    TakeHubs();
    SetRatio();
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    selectQueue.clear();
    const int n = ObjectCount();
    FitIndexPositions(n);
    const float bm = BonusMoney();
    int c = RowOf(R::Coin);
    if (c < 0) c = RowOf(R::CountCoin);
    int g = 0;
    if (c >= 0) {
        // Coin slots come back cut to their three leading digits, as they were shown when laid out.
        const bool cut = rewardType[static_cast<std::size_t>(c)] == R::Coin && !fixedReward;
        for (int s = 0; s < n; ++s) {
            const float v = currentSelPer[static_cast<std::size_t>(s)] * bm;
            SetValue(c, s, cut ? static_cast<float>(UtilNumber::CutNumberHead(v, 3)) : std::nearbyint(v));
        }
        g = UtilNumber::FindCutGrade(Value(c, n - 1), -1);
    }
    restoring_ = true;
    for (int i = 0; i < n; ++i) {
        SelectObject* o = Object(i);
        if (!o) continue;
        LayoutObject(i, g);
        o->isImporting = !(Game() && Game()->isFinished);
    }
    restoring_ = false;
    for (const auto& a : actionObjects)
        if (ActionObject* ao = a.get()) ao->Init(), ao->isImporting = true;
    if (rollType != EnumRollType::None)
        if (RollObject* r = rollObject.get()) r->Init();
    InstallSelectAction();
    StopSelectCor();
}

engine::Routine GameLevel::ImportCurrentCor() {
    StageSceneData* sd = sData.get();
    co_await ImportEntranceCor(false, true);
    selectCount = selectStopCount = currentCount = 0;
    const std::vector<int> saved = selectType == EnumBonusLevelType::Fail ? openedIndex : selectedIndex;
    const int winRow = RowOf(R::Win);
    const int oxRow = RowOf(R::OX);
    float oxMax = 0;
    if (oxRow >= 0) {
        const auto& row = rewardValue[static_cast<std::size_t>(oxRow)];
        for (int i = 0; i < row.Count(); ++i) oxMax = std::max(oxMax, row.Item(i));
    }
    for (std::size_t idx = 0; idx < saved.size(); ++idx) {
        const int p = saved[idx];
        if (selectType == EnumBonusLevelType::VS) {
            if (p == 2 && sd) sd->bonusState |= BS::Es_WinBonusGame;
            ++currentCount, ++selectCount, ++selectStopCount;
            continue;
        }
        const int object = ObjectForSaved(p, -1);
        if (object < 0) continue; // a saved pick that leads to no object is skipped
        co_await PlayActionCor(object, true);
        if (SelectObject* o = Object(object)) {
            if (Has(R::Grade)) {
                if (currentMaxCount >= static_cast<int>(idx) && o->SelectStopAction) o->SelectStopAction();
            } else if (selectType == EnumBonusLevelType::Fail && Has(R::Count) && o->SelectStopAction) {
                o->SelectStopAction();
            }
        }
        if (selectType != EnumBonusLevelType::Fail) ++currentCount, ++selectCount;
        ++selectStopCount;
        const int slot = SlotOf(object);
        if (winRow >= 0 && Value(winRow, slot) > 0 && sd) sd->bonusState |= BS::Es_WinBonusGame;
        if (oxRow >= 0 && sd) {
            const float v = Value(oxRow, slot);
            if (selectType == EnumBonusLevelType::Fail ? v == 0 : v == oxMax) sd->bonusState |= BS::Es_WinBonusGame;
        }
    }
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    co_await engine::NextFrame{};
    if (currentCount == currentMaxCount || (sd && HasFlag(sd->bonusState, BS::Es_WinBonusGame))) {
        if (sd) sd->bonusAction |= EnumBonusAction::Es_Next;
        if (lastShowTime > 0 && !isImport) co_await engine::WaitForSeconds(lastShowTime);
        for (const auto& r : selectObjects)
            if (SelectObject* o = r.get()) o->ShowResult();
        co_await engine::WaitForSeconds(nextWaitTime);
        EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
        ClearImporting(false);
    } else {
        ClearImporting(true);
    }
    isImport = false;
}

engine::Routine GameLevel::ImportCor() {
    // A level already importing keeps its objects as they are.
    co_await ImportEntranceCor(true, !isImport);
    co_await engine::NextFrame{};
    const std::vector<int> saved = selectType == EnumBonusLevelType::Fail ? openedIndex : selectedIndex;
    for (std::size_t idx = 0; idx < saved.size(); ++idx) {
        const int object = ObjectForSaved(saved[idx], static_cast<int>(idx));
        if (object >= 0) StartCoroutine(PlayActionCor(object, true));
        ++currentCount;
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    if (static_cast<int>(saved.size()) >= currentMaxCount)
        for (const auto& r : selectObjects)
            if (SelectObject* o = r.get()) o->ShowResult();
    co_await engine::NextFrame{};
    ClearImporting(true);
    isImport = false;
}

bool GameLevel::InFreeSpins() const {
    const StageSceneData* sd = sData.get();
    return sd && HasFlag(sd->enumStageState, EnumStageSceneState::Es_FS);
}

} // namespace Tarvo::StageScene_v2::Bonus
