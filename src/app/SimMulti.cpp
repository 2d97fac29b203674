// The multi bonus's jackpot prize in the simulator: the big-bonus ladder its game plays, with the big
// bonus's own rules (stage_v2/bonus/BigBonusMath.h) and no screens.

#include <algorithm>
#include <numeric>

#include "app/SimDriver.h"
#include "core/events/ActId.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "stage_v2/bonus/BigBonusMath.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::Sim {

using StageScene_v2::StageSceneData;
using BS = StageScene_v2::EnumBonusState;

std::int64_t SimDriver::PlayJackpot(SimSpin& spin) {
    namespace MB = StageScene_v2::Bonus;
    StageSceneData* sd = Hub();
    if (!multi_ || !multi_->jackpot || !sd) return 0;
    const SimJackpot& j = *multi_->jackpot;
    // The prize asks for the room class's bonus money first: the ladder lies out on it.
    Lib::SendAct(Lib::GlobalData::Instance(), Lib::kActBonusSelect);
    const Lib::UserStageClass* rc = sd->userStage ? sd->userStage->RoomClass(sd->stageClassLevel) : nullptr;
    const float bm = rc && rc->sExt ? static_cast<float>(rc->sExt->bm) : 0.0f;

    // The game starts steered, its try count and win steering by its try rule.
    sd->bonusState |= BS::Es_Manipulate;
    const int cap = std::max(j.objects - 1, 0);
    const MB::BigBonusStart start = MB::BigBonusTryRule(sd->bigBonusTryCount,
                                                        HasFlag(sd->bonusState, BS::Es_BigbonusWin), j.base, cap,
                                                        sd->nStep, sd->bigCnt, j.failLimit, jackpotMaxFail_);
    sd->bigBonusTryCount = start.tryCount;
    if (start.win) sd->bonusState |= BS::Es_BigbonusWin;
    else sd->bonusState &= ~BS::Es_BigbonusWin;

    // The level's set-up: the pick that a win is steered onto, the picks, the shares, the board, the ladder.
    const int firstPicks = std::max(j.base, start.tryCount);
    const int winCount = firstPicks > 0 ? jackpotRnd_.Next(firstPicks) : 0;
    const int picks = MB::BigBonusPicks(start.tryCount, j.objects);
    std::vector<float> shares(static_cast<std::size_t>(j.objects), 0.0f);
    const std::vector<float>& tuned = multiTuning_.bigSelPer;
    std::copy_n(tuned.begin(), std::min(shares.size(), tuned.size()), shares.begin());
    MB::ScaleBigShares(shares, picks);
    std::vector<int> slots(static_cast<std::size_t>(j.objects));
    std::iota(slots.begin(), slots.end(), 0);
    for (int i = j.objects - 1; i > 0; --i)
        std::swap(slots[static_cast<std::size_t>(i)], slots[static_cast<std::size_t>(jackpotRnd_.Next(i + 1))]);
    std::vector<int> ladder = MB::BigBonusLadder(shares, static_cast<int>(j.values.size()), bm, true);
    if (ladder.empty()) ladder.assign(j.values.size(), 0);
    else if (j.shown) MB::ShowBigLadder(ladder);

    // The picks, one at a time as the player taps them; every tap is steered until a win was placed.
    std::vector<int> picked;
    int selectCount = 0, counted = 0;
    bool placed = false, top = false;
    std::int64_t money = 0;
    const int last = static_cast<int>(ladder.size()) - 1;
    const auto draw = [this](int n) { return jackpotRnd_.Next(n); };
    while (counted < picks && !top) {
        // The first box not picked yet: the boxes hide their amounts, no choice changes the odds.
        int box = 0;
        while (std::find(picked.begin(), picked.end(), box) != picked.end()) ++box;
        if (!placed) {
            if (start.win && selectCount >= winCount) {
                placed = true;
                (void)MB::SteerBigWin(slots, j.values, box);
            } else {
                (void)MB::SteerBigMiss(slots, j.values, picked, box, draw);
            }
        }
        ++selectCount;
        const int r = slots[static_cast<std::size_t>(box)];
        const int entry = r >= 0 && r <= last ? ladder[static_cast<std::size_t>(r)] : 0;
        if (entry >= 1) {
            money += entry;
            if (r == last) top = true;
        }
        picked.push_back(box);
        if (!top) ++counted;
    }
    // The try count it leaves: the base after the top prize, one more after a miss outside the N-step mode.
    if (top) sd->bigBonusTryCount = MB::BigTryAfterWin(j.base, j.objects);
    else if (sd->nStep == -1) sd->bigBonusTryCount = MB::BigTryAfterMiss(sd->bigBonusTryCount, cap);
    sd->bonusState &= ~BS::Es_Manipulate;
    spin.jackpotPays.push_back(money);
    if (top) ++spin.jackpotTops;
    return money;
}

} // namespace Tarvo::Sim
