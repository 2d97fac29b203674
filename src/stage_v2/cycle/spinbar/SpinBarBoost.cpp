// The boost panel: shown while the player owns boosts, boosts used up at each paid spin through the
// in-app server, boost points decaying while none are owned, and a fresh draw whenever the boost state
// changes outside a spin.

#include <algorithm>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "engine/object/GameObject.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/StageFlags.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using SB = EnumSpinbarState;

namespace {

int UseBoCnt(const std::vector<std::vector<int>>& table, int roomClass, int betLevel) {
    if (roomClass < 0 || static_cast<std::size_t>(roomClass) >= table.size()) return 0;
    const auto& row = table[static_cast<std::size_t>(roomClass)];
    if (betLevel < 0 || static_cast<std::size_t>(betLevel) >= row.size()) return 0;
    return row[static_cast<std::size_t>(betLevel)];
}

} // namespace

std::string SpinBar::MultiText(float multi) { return "x" + Lib::TextFormat::Format("{0}", multi); }

void SpinBar::InitBoost() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    if (boostAni && OwnsBoosts()) {
        if (boostCount) boostCount->SetText(std::to_string(g.usr.uExt.boCnt));
        if (boMultiText) boMultiText->SetText(MultiText(s.boMulti));
        s.spinbarState |= SB::Es_Boost;
        if (!StageHas(SS::Es_FS)) boostAni->Play("appear");
    }
    if (!StageHas(SS::Es_Spin)) EventBag::Invoke(EnumEvent::EvGn_Gen);
}

void SpinBar::EndBoost() {
    StageSceneData& s = sd();
    if (BarHas(SB::Es_Boost)) {
        if (AutoRuns()) {
            if (stopButton) stopButton->gameObject()->SetActive(true);
        } else if (spinButton) {
            spinButton->gameObject()->SetActive(true);
        }
        if (boostAni) boostAni->Play("disappear");
    }
    s.spinbarState &= ~SB::Es_Boost;
    s.ResetBoost();
    if (!StageHas(SS::Es_Spin)) EventBag::Invoke(EnumEvent::EvGn_Gen);
    if (reports().sendBoUdpAnalytics) reports().sendBoUdpAnalytics();
}

void SpinBar::CheckBoost() {
    if (!boostAni) return;
    const bool shown = BarHas(SB::Es_Boost);
    if (OwnsBoosts() && !shown) InitBoost();
    else if (!OwnsBoosts() && shown) EndBoost();
    else if (OwnsBoosts() && boostCount) boostCount->SetText(std::to_string(gd().usr.uExt.boCnt));
}

void SpinBar::DecreaseBoost() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    const int owned = g.usr.uExt.boCnt;
    if (owned >= 1) {
        Lib::SendAct(g, Lib::kActBoostSpin);
        const int used = UseBoCnt(g.boost.useBoCnt, s.stageClassLevel, s.betLevel);
        if (boostCount) boostCount->SetText(std::to_string(std::max(0, owned - used)));
        return;
    }
    const int before = g.usr.uInfo.boPoint;
    if (g.usr.uLoc.boPointFirst >= 1) g.usr.uLoc.boPointFirst -= g.currentBoostRate;
    g.usr.uInfo.boPoint -= g.currentBoostRate;

    int threshold = 0;
    if (s.levFirst) {
        threshold = s.nextBoPoint;
    } else if (!g.boostPoint.empty()) {
        const int last = static_cast<int>(g.boostPoint.size()) - 1;
        const int i = std::clamp(s.MaxBoostLevel() - s.lookupIdx - 1, 0, last);
        threshold = g.boostPoint[static_cast<std::size_t>(i)];
    }
    // Points that were already spent before this spin never end a boost run again.
    if (before >= 1 && g.usr.uInfo.boPoint < threshold) {
        if (reports().checkBoostAnalytics) reports().checkBoostAnalytics();
        s.totalNSSpin = 0;
        s.totalHit = 0;
        s.totalWinCoin = 0;
        s.totalUsed = 0;
        s.currentCHitCount = 0;
    }
    if (boostCount) boostCount->SetText(std::to_string(g.usr.uExt.boCnt));
}

void SpinBar::BoostStepOfChangeBet() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    s.SetBoostCnt();
    if (BarHas(SB::Es_Boost)) {
        if (!OwnsBoosts()) {
            EndBoost();
            EventBag::Invoke(EnumEvent::EvTop_BoostChange);
        } else {
            s.boMulti = BoostMultiOf(s, g.selectRClass);
        }
    } else if (OwnsBoosts()) {
        InitBoost();
        EventBag::Invoke(EnumEvent::EvTop_BoostChange);
        if (!StageHas(SS::Es_BonusGame) && !StageHas(SS::Es_FS)) EventBag::Invoke(EnumEvent::EvPop_BoostNoti);
    }
}

void SpinBar::EvUI_ChangeBoMulti() {
    if (boostAni && boostAni->isActiveAndEnabled() && boostAni->HasParameter(changeHash))
        boostAni->SetTrigger(changeHash);
}

void SpinBar::ChangeMultiAnimEvent() {
    if (boMultiText) boMultiText->SetText(MultiText(sd().boMulti));
}

} // namespace Tarvo::StageScene_v2
