// A saved level comes back as it stood: its board drawn again from the saved arrangement without a new
// draw, the picks already made replayed to their picked look without sounds or money (the game brings its
// saved totals back itself), and a level the save shows over ends again.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/events/EventBag.h"
#include "core/util/UtilNumber.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/BonusHub.h"
#include "stage_v1/bonus/BonusNames.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Bonus {

using Lib::EnumEvent;
using Lib::EventBag;
using R = EnumBonusSelectReward;

void GameLevel::ImportData() {
    TakeHubs();
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    selectQueue.clear();
    const int n = ObjectCount();
    FitIndexPositions(n);
    const float bm = BonusMoney();
    int displayGrade = 0;
    if (const int c = RowOf(R::Coin); c >= 0) {
        for (int i = 0; i < n && static_cast<std::size_t>(i) < currentSelPer.size(); ++i)
            SetValue(c, i, static_cast<float>(Nearest(currentSelPer[static_cast<std::size_t>(i)] * bm)));
        displayGrade = Lib::UtilNumber::FindCutGrade(static_cast<float>(Nearest(Value(c, n - 1))), -1);
    }
    for (int e = 0; e < n; ++e) LayoutObject(e, displayGrade, true);
    for (const auto& a : actionObjects)
        if (auto* o = a.get()) {
            o->Init();
            o->isImporting = true;
        }
    if (rollType != EnumRollType::None)
        if (RollObject* r = rollObject.get()) r->Init();
    InstallSelectAction();
    StopSelectCor();
}

engine::Routine GameLevel::ImportCor() {
    co_await ImportEntranceCor(true, true);
    co_await engine::NextFrame{};
    const std::vector<int> record = selectedIndex;
    for (std::size_t k = 0; k < record.size(); ++k) {
        const int pos = ObjectForSaved(record[k], static_cast<int>(k));
        if (pos >= 0) StartCoroutine(PlayAction(pos, true));
        ++currentCount;
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    if (static_cast<int>(record.size()) >= currentMaxCount)
        for (int i = 0; i < ObjectCount(); ++i)
            if (SelectObject* o = Object(i)) o->ShowResult();
    co_await engine::NextFrame{};
    ClearImporting(true);
    isImport = false;
}

bool GameLevel::ReplayWins(int position, bool withBigBonus) const {
    const int slot = SlotOf(position);
    const bool failLevel = selectType == EnumBonusLevelType::Fail;
    for (std::size_t k = 0; k < rewardType.size(); ++k) {
        const int row = static_cast<int>(k);
        const float v = Value(row, slot);
        switch (rewardType[k]) {
        case R::Win:
            if (selectType != EnumBonusLevelType::VS && v > 0) return true;
            break;
        case R::OX: {
            const auto& col = rewardValue[k].col;
            const float top = col ? Lib::UtilNumber::FindMax(*col) : 0.0f;
            if (failLevel ? v == 0 : v == top) return true;
            break;
        }
        case R::BigBonus:
            if (withBigBonus && v > 0) return true;
            break;
        default: break;
        }
    }
    return false;
}

engine::Routine GameLevel::ImportCurrentCor() {
    co_await ImportEntranceCor(false, true);
    selectCount = currentCount = 0;
    const bool failLevel = selectType == EnumBonusLevelType::Fail;
    const std::vector<int> record = selectedIndex;
    StageSceneData* sd = sData.get();
    for (int saved : record) {
        const int pos = ObjectForSaved(saved, -1);
        if (pos >= 0) co_await PlayAction(pos, true);
        if (!failLevel) ++currentCount, ++selectCount;
        if (pos >= 0 && ReplayWins(pos)) {
            if ((sd = sData.get())) sd->winBonusGame = true;
            break;
        }
    }
    if (engine::Text* t = countText.get()) t->SetText(std::to_string(currentMaxCount - currentCount));
    co_await engine::NextFrame{};
    sd = sData.get();
    if (currentCount == currentMaxCount || (sd && sd->winBonusGame)) {
        if (lastShowTime > 0) co_await engine::WaitForSeconds(lastShowTime);
        for (int i = 0; i < ObjectCount(); ++i)
            if (SelectObject* o = Object(i)) o->ShowResult();
        if ((sd = sData.get()) && sd->seams.progressAdd) sd->seams.progressAdd(0.2f);
        co_await engine::WaitForSeconds(nextWaitTime);
        ClearImporting(false);
        isImport = false;
        EventBag::Trigger(EnumEvent::Ev_EndBonusLevel);
        co_return;
    }
    ClearImporting(true);
    isImport = false;
}

bool GameLevel::InFreeSpins() const {
    const StageSceneData* sd = sData.get();
    return sd && Lib::HasFlag(sd->stageSceneState, EnumStageSceneState::Es_FS);
}

} // namespace Tarvo::StageScene::Bonus
