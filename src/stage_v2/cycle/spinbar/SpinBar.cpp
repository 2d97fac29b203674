// Coming up, set-up, the bet table and bet menu, spin and stop, the spin end and the bet presentation.

#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "core/store/SendAct.h"
#include "stage_kernel/hub/StorePrices.h"
#include "stage_v2/cycle/spinbar/SpinBarWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "stage_kernel/BetTable.h"
#include "stage_kernel/Scoring.h"
#include "stage_v2/data/StageFlags.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using SB = EnumSpinbarState;
using HS = EnumStageHitState;

namespace {

// The bar's reports, one set per engine.
struct SpinBarReports : engine::EngineSystem {
    SpinBar::Reports reports;
};

// The events the bar hears, with their handlers, in the order they are added.
struct Listen {
    EnumEvent e;
    void (SpinBar::*handler)();
};
const Listen kListens[] = {
    {EnumEvent::EvUI_Spin, &SpinBar::EvUI_Spin},
    {EnumEvent::EvUI_Stop, &SpinBar::EvUI_Stop},
    {EnumEvent::EvUI_BetClose, &SpinBar::EvUI_BetClose},
    {EnumEvent::EvUI_AutoClose, &SpinBar::EvUI_AutoClose},
    {EnumEvent::EvUI_SpinEnd, &SpinBar::EvUI_SpinEnd},
    {EnumEvent::EvCaUI_SpinEnd, &SpinBar::EvCaUI_SpinEnd},
    {EnumEvent::EvUI_TotalWin, &SpinBar::EvUI_TotalWin},
    {EnumEvent::EvUI_SpinbarUp, &SpinBar::EvUI_SpinbarUp},
    {EnumEvent::EvUI_SpinbarDown, &SpinBar::EvUI_SpinbarDown},
    {EnumEvent::EvUI_SpinbarOn, &SpinBar::EvUI_SpinbarOn},
    {EnumEvent::EvUI_SpinbarOff, &SpinBar::EvUI_SpinbarOff},
    {EnumEvent::EvUI_Mission, &SpinBar::EvUI_Mission},
    {EnumEvent::EvUI_FreeSpinMoney, &SpinBar::EvUI_FreeSpinMoney},
    {EnumEvent::EvPlay_ChangeNS, &SpinBar::EvPlay_ChangeNS},
    {EnumEvent::EvPlay_ChangeFS, &SpinBar::EvPlay_ChangeFS},
    {EnumEvent::EvPlay_ImportFS, &SpinBar::ImportFreeSpin},
    {EnumEvent::EvPlay_Retrigger, &SpinBar::EvPlay_ChangeRetrigger},
    {EnumEvent::Ev_ImportPlot, &SpinBar::ChangeBet},
    {EnumEvent::EvUI_ChangeBet, &SpinBar::ChangeBet},
    {EnumEvent::EvUI_BoostCheck, &SpinBar::CheckBoost},
    {EnumEvent::Ev_LevelUp, &SpinBar::LevelUp},
    {EnumEvent::Ev_LevelUpUI, &SpinBar::LevelUpAfterBigwin},
    {EnumEvent::EvPlay_AutoOff, &SpinBar::EvPlay_AutoOff},
    {EnumEvent::EvUI_ChangeBoMulti, &SpinBar::EvUI_ChangeBoMulti},
};

// How long the coin offer waits for the store before it opens without fresh prices.

// Money on the bar: the integer part with thousands separators.
std::string Money(float v) { return Lib::UtilString::MoneyFormat(Lib::UtilNumber::TruncToLong(v)); }

using spinbar_widgets::SetInteractable;
using spinbar_widgets::SetText;
using spinbar_widgets::Show;

// A text of an item: its own, else the first among its children (inactive ones too).
engine::Ref<engine::Text> ItemText(const engine::Component* item) {
    if (!item) return {};
    if (auto* own = item->GetComponent<engine::Text>()) return engine::Ref<engine::Text>(own);
    return engine::Ref<engine::Text>(item->gameObject()->GetComponentInChildren<engine::Text>(true));
}

} // namespace

SpinBar::Reports& SpinBar::reports() { return engine::Engine::Get().System<SpinBarReports>().reports; }

float BoostMultiOf(const StageSceneData& s, int roomClass) {
    if (roomClass < 0 || static_cast<std::size_t>(roomClass) >= s.boMultiTbl.size()) return s.boMulti;
    const auto& row = s.boMultiTbl[static_cast<std::size_t>(roomClass)];
    if (s.betLevel < 0 || static_cast<std::size_t>(s.betLevel) >= row.size()) return s.boMulti;
    return row[static_cast<std::size_t>(s.betLevel)];
}

// ----- Small accessors -----

Lib::GlobalData& SpinBar::gd() const { return *gData_; }
StageSceneData& SpinBar::sd() const { return *sData_; }
bool SpinBar::StageHas(SS s) const { return Lib::UtilEnum::HasState(sd().enumStageState, s); }
bool SpinBar::NextHas(SS s) const { return Lib::UtilEnum::HasState(sd().nextState, s); }
bool SpinBar::BarHas(SB s) const { return Lib::UtilEnum::HasState(sd().spinbarState, s); }

bool SpinBar::SpinbarActive() {
    const StageSceneData* s = StageSceneData::Instance();
    return s && Lib::UtilEnum::HasState(s->spinbarState, ~SB::Es_Moving);
}
bool SpinBar::HitHas(HS s) const { return Lib::UtilEnum::HasState(sd().hitState, s); }
bool SpinBar::OwnsBoosts() const { return gd().usr.uExt.boCnt >= 1; }

engine::Ref<engine::Text> SpinBar::BetItemText(std::size_t k) const {
    if (k < betListText.size() && betListText[k]) return betListText[k];
    return k < betItem.size() ? ItemText(betItem[k].get()) : engine::Ref<engine::Text>{};
}

engine::Animator* SpinBar::BarAnimator() const {
    if (spinbarAnim) return spinbarAnim.get();
    return GetComponent<engine::Animator>();
}

std::vector<float> SpinBar::BetTable(int level, std::optional<int> lines, int roomClass) {
    return StageKernel::BetTable(level, lines, roomClass);
}

// ----- Coming up and going -----

void SpinBar::Awake() {
    gData_ = engine::Ref<Lib::GlobalData>(Lib::GlobalData::Instance());
    sData_ = engine::Ref<StageSceneData>(StageSceneData::Instance());
    changeHash = engine::StringToHash("change");
    if (!auto_auto && autoButton) auto_auto = engine::Ref<engine::Image>(autoButton->GetComponent<engine::Image>());
    sd().spinbarState |= SB::Es_Show;
    for (const Listen& l : kListens) EventBag::AddListening(l.e, this, l.handler);
    sd().enumStageState |= SS::Es_Spinbar;
}

// ----- Set-up -----

void SpinBar::Init() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    if (!spinbarAnim) spinbarAnim = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    const engine::Ref<SpinBar> self(this);
    auto bind = [&self](const engine::Ref<engine::Button>& b, void (SpinBar::*handler)()) {
        if (b)
            b->onClick.AddListener([self, handler] {
                if (self) (self.get()->*handler)();
            });
    };
    bind(spinButton, &SpinBar::EvUI_Spin);
    bind(boostButton, &SpinBar::EvUI_Spin);
    bind(stopButton, &SpinBar::EvUI_Stop);
    bind(autoButton, &SpinBar::EvUI_Auto);
    bind(betSelectButton, &SpinBar::EvUI_Bet);
    bind(payTableButton, &SpinBar::EvUI_Info);

    g.currentBetRate = static_cast<int>(
        std::lround(std::pow(10.0, s.stageClassLevel) * std::pow(2.0, static_cast<double>(g.betLevel))));
    SetBetValue();

    // The bet hint: on the first entries of a stage, then on every so many new days of play. It starts once
    // the menus are put away below.
    bool show = false;
    if (!StageHas(SS::Es_FS) && !StageHas(SS::Es_BonusGame) && !g.isTutorial) {
        const std::int64_t today = engine::Clock::LocalNow().YyyyMmDd();
        Lib::UserStageData& rec = g.userStageData[s.gameId];
        if (!rec.sLoc) rec.sLoc.emplace();
        if (s.betselectActCount < g.tutorial.viewSelectMax) {
            ++s.betselectActCount;
            show = true;
        } else if (rec.sLoc->lastBetShowDay < today) {
            s.lastBetShowDay = today;
            rec.sLoc->lastBetShowDay = today;
            if (++rec.sLoc->betNoShowDay >= g.tutorial.viewNoSelectDay) {
                rec.sLoc->betNoShowDay = 0;
                s.betselectActCount = 1;
                show = true;
            }
        }
        if (show) Lib::UtilPrefs::SetInt(std::to_string(s.gameId) + "_betselectAct", s.betselectActCount);
    }

    if (!g.spin.autoSpinNum.empty()) autoValue = g.spin.autoSpinNum;
    for (std::size_t k = 0; k < autoItem.size() && k < autoValue.size(); ++k)
        SetText(ItemText(autoItem[k].get()), std::to_string(autoValue[k]));

    if (betMenu) betMenu->gameObject()->SetActive(false);
    if (autoMenu) autoMenu->gameObject()->SetActive(false);
    autoStartWaitTime.emplace(autoWait);
    SetText(totalWin, "");
    // The bar stands idle from here on, so the first spin's idle time counts from set-up.
    if (s.stopTime == 0) s.stopTime = engine::Clock::UtcNowMs();
    if (show) StartCoroutine(LevelUpAct(1));

    if (OwnsBoosts()) {
        s.boMulti = BoostMultiOf(s, g.selectRClass);
        InitBoost();
        EventBag::Invoke(EnumEvent::EvTop_BoostChange);
    }
}

void SpinBar::SetBetPerLine(float bet) {
    StageSceneData& s = sd();
    const std::size_t lines = s.jsonRule_Line.lineNS.size();
    const float perLine = lines > 0 ? bet / static_cast<float>(lines)
                                    : static_cast<float>(gd().usr.uInfo.lev) * static_cast<float>(gd().currentBetRate);
    const auto either = [this](SS state) { return StageHas(state) || NextHas(state); };
    const bool underWay = either(SS::Es_Spin) || either(SS::Es_FS) || either(SS::Es_Respin) || HitHas(HS::Es_RespinHit);
    // A stage that comes up inside a run has no stake of the run to keep: it plays at the bet it has.
    if (underWay && s.betPerLine > 0) {
        heldBetPerLine_ = perLine;
        return;
    }
    heldBetPerLine_.reset();
    PutBetPerLine(perLine);
}

void SpinBar::PutBetPerLine(float betPerLine) {
    StageSceneData& s = sd();
    // The next result was drawn and counted a spin ahead, at the bet per line in force then.
    const std::int64_t pay = static_cast<std::int64_t>(s.TotalPay()) - StageKernel::LineTotal(s.payList, s.betPerLine) +
                             StageKernel::LineTotal(s.payList, betPerLine);
    s.SetTotalPay(static_cast<int>(
        std::clamp<std::int64_t>(pay, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    s.betPerLine = betPerLine;
}

void SpinBar::SetBetValue() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    const auto level = static_cast<std::size_t>(std::clamp(s.betLevel, 0, 3));
    const float shown = level < betValue.size() ? betValue[level] : 0.0f;

    std::optional<int> lines;
    if (g.selectedStage) lines = g.selectedStage->line;
    g.bettingTable = BetTable(g.usr.uInfo.lev, lines, g.selectRClass);
    s.betMoneyList = g.bettingTable;
    betValue = g.bettingTable;
    g.betMoney = betValue[level];

    for (std::size_t k = 0; k < betItem.size() && k < betValue.size(); ++k)
        SetText(ItemText(betItem[k].get()), Money(betValue[k]));

    if (!StageHas(SS::Es_FS) && !StageHas(SS::Es_BonusGame)) {
        StartCoroutine(Blink(totalBet, 2));
        StartCoroutine(CoCoinChange(totalBet, Lib::UtilNumber::TruncToLong(shown),
                                    Lib::UtilNumber::TruncToLong(g.betMoney),
                                    static_cast<float>(levelUpTextChangeTime)));
    }
    SetBetPerLine(g.betMoney);
    if (boostCount) boostCount->SetText(std::to_string(g.usr.uExt.boCnt));
}

// ----- Bet menu -----

void SpinBar::EvUI_Bet() {
    EventBag::Trigger(EnumEvent::EvPop_Close);
    if (StageHas(SS::Es_Bigwin) || StageHas(SS::Es_FS) || BarHas(SB::Es_Moving)) return;
    const bool wasOpen = BarHas(SB::Es_BetSelect);
    CloseSelect();
    if (wasOpen) return;
    if (AutoRuns()) CancelAuto(AutoCancel::Menu);

    SetText(totalWin, "");
    sd().spinbarState |= SB::Es_BetSelect;
    const auto level = static_cast<std::size_t>(std::max(sd().betLevel, 0));
    const engine::Ref<engine::Text> current = BetItemText(level);
    if (current) current->SetColor(blinkColor);
    if (betMenu) {
        betMenu->gameObject()->SetActive(true);
        betMenu->Play("Bet_Appear");
    }
    for (const auto& a : betAni)
        if (a) a->Play("appear");
    StartCoroutine(Blink(current, betSelectBlinkCnt));
    StartCoroutine(Blink(totalBet, betSelectBlinkCnt));
}

void SpinBar::BetSelect(int index) {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    if (index < 0 || static_cast<std::size_t>(index) >= betValue.size()) {
        engine::Log::Error("bet item " + std::to_string(index) + " is outside the bet table");
        EvUI_BetClose();
        return;
    }
    const float bet = betValue[static_cast<std::size_t>(index)];
    s.betLevel = index;
    s.betMoney = bet;
    if (bet != g.betMoney) {
        if (s.spinData.spinCnt != 0) {
            // The open batch is settled first; its reply sends the bet change.
            g.waitServer = true;
            Lib::SendAct(g, Lib::kActSpinBatch);
        } else if (StageHas(SS::Es_Spin)) {
            g.waitServer = true; // the batch goes after this spin
        } else {
            Lib::SendAct(g, Lib::kActBetClass);
        }
        ChangeBet();
        betChanged = true;
    }
    EvUI_BetClose();
}

void SpinBar::ChangeBet() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    betValue = g.bettingTable;
    const auto level = static_cast<std::size_t>(std::max(s.betLevel, 0));
    const float bet = level < betValue.size() ? betValue[level] : 0.0f;
    SetBetPerLine(bet);
    StartCoroutine(
        CoCoinChange(totalBet, Lib::UtilNumber::TruncToLong(g.betMoney), Lib::UtilNumber::TruncToLong(bet), 1.0f));
    if (!StageHas(SS::Es_FS) && !StageHas(SS::Es_BonusGame)) StartCoroutine(Blink(totalBet, 2));

    auto& last = g.usr.uLoc.lastBClass;
    if (!last) last.emplace();
    const auto rc = static_cast<std::size_t>(std::max(g.selectRClass, 0));
    if (last->size() <= rc) last->resize(rc + 1, 0);
    (*last)[rc] = s.betLevel;

    EventBag::Invoke(EnumEvent::Ev_BetChange);
    if (OwnsBoosts()) {
        BoostStepOfChangeBet();
        EventBag::Invoke(EnumEvent::EvGn_Gen);
    }
}

void SpinBar::EvUI_BetClose() {
    if (BarHas(SB::Es_BetSelect)) {
        if (betMenu && betMenu->gameObject()->activeSelf()) {
            betMenu->Play("Bet_AppearRev");
            StartCoroutine(DisableObject(engine::Ref<engine::GameObject>(betMenu->gameObject()),
                                         betMenu->GetCurrentAnimatorStateInfo(0).length));
        }
        for (const auto& a : betAni)
            if (a) a->Play("disappear");
    }
    sd().spinbarState &= ~SB::Es_BetSelect;
}

void SpinBar::CloseSelect() {
    if (BarHas(SB::Es_BetSelect)) EvUI_BetClose();
    if (BarHas(SB::Es_AutoSelect)) EvUI_AutoClose();
}

void SpinBar::EvUI_Info() { CloseSelect(); }
void SpinBar::EvUI_Mission() { CloseSelect(); }

// ----- Spin and stop -----

void SpinBar::EvUI_Spin() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    EventBag::Trigger(EnumEvent::EvPop_Close);
    g.buLevUp = false;

    const bool refused = StageHas(SS::Es_Bigwin) ||
                         (HitHas(HS::Es_BonusHit) && !HasFlag(s.opState, EnumStageOption::Eo_Bonus) &&
                          !HasFlag(s.opState, EnumStageOption::Eo_PlotBonus)) ||
                         (StageHas(SS::Es_BonusReady) && !HasFlag(s.opState, EnumStageOption::Eo_NoBonusFs)) ||
                         StageHas(SS::Es_BonusGame) ||
                         (!StageHas(SS::Es_FS) && !(spinButton && spinButton->interactable()) &&
                          !HitHas(HS::Es_RespinHit)) ||
                         !s.SpinbarActive();
    if (refused) {
        g.UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
        return;
    }
    if (levelupCoroutine.IsRunning() && !AutoRuns()) {
        StopCoroutine(levelupCoroutine);
        levelupCoroutine = {};
    }
    if (betChanged) {
        if (reports().sendAnalytics)
            reports().sendAnalytics("bet change", "BetChange", std::to_string(g.currentBetRate));
        betChanged = false;
    }
    if (StageHas(SS::Es_FS)) EvUI_SpinFS();
    else EvUI_SpinNS();
}

void SpinBar::EvUI_SpinNS() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    if (StageHas(SS::Es_Spin)) {
        g.UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
        return;
    }
    // A respin costs nothing, so it is never refused for lack of coins.
    const bool respin = NextHas(SS::Es_Respin);
    if (!respin && g.betMoney > static_cast<float>(g.usr.uInfo.coin)) {
        g.UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
        if (reports().sendAllinUdpAnalytics) reports().sendAllinUdpAnalytics("", 0);
        StartCoroutine(CoinShortCor());
        if (AutoRuns()) CancelAuto(AutoCancel::CoinShort);
        return;
    }
    if (!gameObject()->activeInHierarchy() || !StageHas(SS::Es_Play) || StageHas(SS::Es_BonusGame)) return;

    s.enumStageState &= ~SS::Es_HitAni;
    const bool autoPlay = AutoRuns();
    if (!autoPlay) CloseSelect();
    else if (BarHas(SB::Es_AutoSelect)) EvUI_AutoClose();
    SetText(totalWin, "");
    s.nextState |= SS::Es_Spin;
    if (!autoPlay) {
        SetInteractable(spinButton, false);
        SetInteractable(boostButton, false);
    }

    if (!respin) {
        if (heldBetPerLine_) PutBetPerLine(*std::exchange(heldBetPerLine_, std::nullopt));
        s.betMoney = g.betMoney;
        const std::int64_t stake = Lib::UtilNumber::TruncToLong(s.betMoney);
        g.evTop_CoinChange = static_cast<float>(-stake);
        g.usr.uInfo.coin -= stake;
        g.evTop_ExpChange = g.currentExpRate;
        g.usr.uInfo.exp += g.currentExpRate;
        s.baUsed += static_cast<std::int64_t>(g.currentBetRate) * s.lineCount;
        EventBag::Invoke(EnumEvent::EvTop_CoinChange);
        EventBag::Invoke(EnumEvent::EvTop_ExpChange);
    }
    const bool respinHit = HitHas(HS::Es_RespinHit);
    if (!respinHit) EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);

    if (!autoPlay) {
        SetInteractable(spinButton, false);
        s.nonPlayTime += engine::Clock::UtcNowMs() - s.stopTime;
    } else if (!respinHit) {
        s.autoCnt -= 1;
        SetText(autoText, std::to_string(s.autoCnt));
        if (s.autoCnt < 1) {
            // This spin still runs as the last one of the auto play.
            s.nextState &= ~SS::Es_Auto;
            SetText(autoText, "");
            if (auto_spin) auto_spin->SetEnabled(true);
        }
    }
    if (!respinHit && s.CheckSpinbarAction(EnumSpinbarAction::Es_Boost)) DecreaseBoost();
    EventBag::Invoke(EnumEvent::Ev_Spin);
}

void SpinBar::EvUI_SpinFS() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    if (StageHas(SS::Es_Spin)) {
        g.UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
        return;
    }
    if (!gameObject()->activeInHierarchy() || !StageHas(SS::Es_Play)) return;
    s.enumStageState &= ~SS::Es_HitAni;
    CloseSelect();
    if (!s.jsonRule_Engine.rule.bonusFS.totalMoney) SetText(freeSpinMoney, "");
    s.nextState |= SS::Es_Spin;
    if (!HitHas(HS::Es_RespinHit) && StageHas(SS::Es_Respin)) EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);

    const bool spin3 = s.stateSeams.hasSpin3Respin && s.stateSeams.hasSpin3Respin();
    if (!(NextHas(SS::Es_Respin) && !spin3)) {
        s.fsCnt -= 1;
        s.displayMent = std::to_string(s.fsCnt);
        EventBag::Invoke(EnumEvent::EvUI_Display);
        if (s.fsCnt >= 0) {
            SetText(freeSpinCount, std::to_string(s.fsCnt) + "/" + std::to_string(s.fsMax));
            EventBag::Invoke(EnumEvent::EvUI_FreeSpinUI);
            if (respinCount) respinCount->SetText(std::to_string(s.fsCnt));
        }
    }
    EventBag::Invoke(EnumEvent::Ev_Spin);
}

void SpinBar::CancelAuto(AutoCancel variant) {
    StageSceneData& s = sd();
    if (variant == AutoCancel::Stop && !StageHas(SS::Es_FS)) s.stopTime = engine::Clock::UtcNowMs();
    s.enumStageState &= ~SS::Es_Auto;
    s.nextState &= ~SS::Es_Auto;
    s.autoCnt = 0;
    Show(spinButton, true);
    Show(stopButton, false);
    switch (variant) {
    case AutoCancel::CoinShort: SetInteractable(boostButton, true); break;
    case AutoCancel::Menu:
        SetInteractable(boostButton, true);
        if (StageHas(SS::Es_Spin)) SetInteractable(spinButton, false);
        break;
    case AutoCancel::Stop:
        if (StageHas(SS::Es_Spin) || HitHas(HS::Es_ScatterCurrent) || HitHas(HS::Es_BonusCurrent) ||
            HitHas(HS::Es_RespinHit))
            SetInteractable(spinButton, false);
        break;
    }
    SetText(autoText, "");
    if (auto_spin) auto_spin->SetEnabled(true);
    EventBag::Invoke(EnumEvent::Ev_AutoStop);
}

void SpinBar::EvUI_Stop() {
    EventBag::Trigger(EnumEvent::EvPop_Close);
    if (StageHas(SS::Es_Bigwin) || StageHas(SS::Es_BonusGame) || !gameObject()->activeInHierarchy()) return;
    CancelAuto(AutoCancel::Stop);
}

engine::Routine SpinBar::CoinShortCor() {
    co_await StageKernel::WaitStorePrices(gData_, "coin offer");
    EventBag::Trigger(EnumEvent::EvPop_CoinShort);
}

// ----- Spin end -----

void SpinBar::EvUI_SpinEnd() {
    if (!StageHas(SS::Es_Spin) && gameObject()->activeInHierarchy() && sd().winLevel == EnumWinLevel::Normal)
        SpinEndAction();
}

void SpinBar::EvCaUI_SpinEnd() {
    if (gameObject()->activeInHierarchy()) SpinEndAction();
}

void SpinBar::SpinEndAction() {
    Lib::GlobalData& g = gd();
    StageSceneData& s = sd();
    s.enumStageState &= ~SS::Es_Spin;
    if (!StageHas(SS::Es_FS)) {
        if (g.evTop_CoinChange == 0) SetText(totalWin, "");
        if (auto_auto) auto_auto->SetEnabled(true);
    }
    const bool goesOn = AutoRuns() || StageHas(SS::Es_FS) || NextHas(SS::Es_FS) || HitHas(HS::Es_RespinHit) ||
                        HitHas(HS::Es_ScatterCurrent);
    if (!goesOn) {
        if (!StageHas(SS::Es_BonusNext)) {
            SetInteractable(spinButton, true);
            SetInteractable(boostButton, true);
        }
        Show(spinButton, true);
        Show(stopButton, false);
        s.stopTime = engine::Clock::UtcNowMs();
    }
    if (!OwnsBoosts() && boostAni && BarHas(SB::Es_Boost)) EndBoost();
    EventBag::Invoke(EnumEvent::EvTop_BoostChange);
    s.enumStageState |= SS::Es_Spinbar;
    s.nextState |= SS::Es_Spinbar;
    SetInteractable(betSelectButton, true);
    SetInteractable(payTableButton, true);
}

// ----- The bet presentation -----

engine::Routine SpinBar::LevelUpAct(int waitclose) {
    co_await Lib::UtilRoutine::WaitPopup();
    {
        Lib::GlobalData& g = gd();
        StageSceneData& s = sd();
        std::optional<int> lines;
        if (g.selectedStage) lines = g.selectedStage->line;
        const std::int64_t base = StageKernel::BetBase(g.usr.uInfo.lev, lines, s.stageClassLevel);
        const auto level = static_cast<std::size_t>(std::max(s.betLevel, 0));
        if (betMenu) betMenu->gameObject()->SetActive(true);
        s.spinbarState |= SB::Es_BetSelect;
        if (const auto t = BetItemText(level)) t->SetColor(blinkColor);
        if (levelUpAni) levelUpAni->Play("appear");
        const float menuTime = betMenu ? betMenu->GetCurrentAnimatorStateInfo(0).length : 0.0f;
        co_await engine::WaitForSeconds(menuTime);
        co_await Lib::UtilRoutine::WaitPopup();

        for (std::size_t k = 0; k < betValue.size(); ++k)
            StartCoroutine(CoCoinChange(BetItemText(k), Lib::UtilNumber::TruncToLong(betValue[k]), base << k,
                                        static_cast<float>(levelUpTextChangeTime)));
        SetBetValue();
        co_await engine::WaitForSeconds(static_cast<float>(levelUpTextChangeTime));
        co_await Lib::UtilRoutine::WaitPopup();

        StartCoroutine(Blink(totalBet, 2));
        co_await Blink(BetItemText(level), 2);
        co_await Lib::UtilRoutine::WaitPopup();
        if (waitclose == 1) co_await engine::WaitForSeconds(gd().tutorial.viewWaitTi);
    }
    EvUI_BetClose();
    if (levelUpAni) levelUpAni->Play("disappear");
    EventBag::Trigger(EnumEvent::EvNg_Action);
    levelupCoroutine = {};
}

// ----- Small routines -----

engine::Routine SpinBar::Blink(engine::Ref<engine::Text> text, int count) {
    for (int i = 0; i < count; ++i) {
        if (!text) co_return;
        engine::UiTweens::Color(text.get(), blinkColor, betSelectBlinkTime);
        co_await engine::WaitForSeconds(betSelectBlinkTime);
        if (!text) co_return;
        engine::UiTweens::Color(text.get(), engine::Color::white(), betSelectBlinkTime);
        co_await engine::WaitForSeconds(betSelectBlinkTime);
    }
}

engine::Routine SpinBar::CoCoinChange(engine::Ref<engine::Text> text, std::int64_t from, std::int64_t to,
                                      float seconds) {
    double value = static_cast<double>(from);
    const double target = static_cast<double>(to);
    const double step = seconds > 0 ? (target - value) / seconds : 0;
    std::optional<std::int64_t> shown; // the text is written again only when the whole amount changes
    for (;;) {
        if (!text) co_return;
        const bool reached = step == 0 || (step > 0 ? value >= target : value <= target);
        if (reached) {
            text->SetText(Lib::UtilString::MoneyFormat(to));
            co_return;
        }
        const auto whole = static_cast<std::int64_t>(value);
        if (shown != whole) text->SetText(Lib::UtilString::MoneyFormat(whole));
        shown = whole;
        co_await engine::NextFrame{};
        value += step * engine::Time::deltaTime();
    }
}

engine::Routine SpinBar::DisableObject(engine::Ref<engine::GameObject> object, float seconds) {
    float sum = 0;
    while (sum < seconds) {
        co_await engine::NextFrame{};
        sum += engine::Time::deltaTime();
    }
    if (object) object->SetActive(false);
}

void RegisterSpinBar(engine::ComponentRegistry& r) {
    r.Register<SpinBar>("SpinBar", [](engine::ComponentBuilder<SpinBar>& b) {
        using S = SpinBar;
        b.Field("spinButton", &S::spinButton)
            .Field("stopButton", &S::stopButton)
            .Field("freespinButton", &S::freespinButton)
            .Field("boostButton", &S::boostButton)
            .Field("autoButton", &S::autoButton)
            .Field("auto_auto", &S::auto_auto)
            .Field("auto_spin", &S::auto_spin)
            .Field("autoValue", &S::autoValue)
            .Field("autoMenu", &S::autoMenu)
            .Field("autoItem", &S::autoItem)
            .Field("autoText", &S::autoText)
            .Field("autoWait", &S::autoWait)
            .Field("betSelectButton", &S::betSelectButton)
            .Field("totalBet", &S::totalBet)
            .Field("totalWin", &S::totalWin)
            .Field("betMenu", &S::betMenu)
            .Field("betAni", &S::betAni)
            .Field("betItem", &S::betItem)
            .Field("betListText", &S::betListText)
            .Field("levelUpTextChangeTime", &S::levelUpTextChangeTime)
            .Field("blinkColor", &S::blinkColor)
            .Field("betSelectBlinkCnt", &S::betSelectBlinkCnt)
            .Field("betSelectBlinkTime", &S::betSelectBlinkTime)
            .Field("payTableButton", &S::payTableButton)
            .Field("levelUpAni", &S::levelUpAni)
            .Field("freeSpinCount", &S::freeSpinCount)
            .Field("freeSpinTotalMoney", &S::freeSpinTotalMoney)
            .Field("freeSpinMoney", &S::freeSpinMoney)
            .Field("respinCount", &S::respinCount)
            .Field("boostAni", &S::boostAni)
            .Field("boostCount", &S::boostCount)
            .Field("boMultiText", &S::boMultiText)
            .Field("spinbarAnim", &S::spinbarAnim)
            .Method("BetSelect", &S::BetSelect)
            .Method("AutoSelect", &S::AutoSelect)
            .Method("ChangeNSAction", &S::ChangeNSAction)
            .Method("ChangeFSAction", &S::ChangeFSAction)
            .Method("SpinBarMoveFinished", &S::SpinBarMoveFinished)
            .Method("ChangeMultiAnimEvent", &S::ChangeMultiAnimEvent);
    });
}

} // namespace Tarvo::StageScene_v2
