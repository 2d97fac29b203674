#pragma once
// The spin bar's coming up, set-up, bet table and bet menu, spin and stop, spin end, the bet presentation
// and its small routines. Included once by each engine where it makes its bar.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/SpinSetting.h"
#include "core/settings/TutorialSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/tween/UiTweens.h"
#include "stage_kernel/BetTable.h"
#include "stage_kernel/Scoring.h"
#include "stage_kernel/parts/StorePrices.h"
#include "stage_kernel/spinbar/SpinBarFrame.h"

namespace Tarvo::StageKernel {

namespace spinbar {
// The bar's reports, one set per engine and per engine kind.
template <class Names>
struct ReportsSystem : engine::EngineSystem {
    SpinBarReports reports;
};
inline void SetText(const engine::Ref<engine::Text>& t, std::string s) {
    if (t) t->SetText(std::move(s));
}
inline void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
inline void Show(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}
inline void Enable(const engine::Ref<engine::Image>& i, bool on) {
    if (i) i->SetEnabled(on);
}
} // namespace spinbar

template <class Names>
SpinBarReports& SpinBarFrame<Names>::reports() {
    return engine::Engine::Get().System<spinbar::ReportsSystem<Names>>().reports;
}

// ----- Small accessors -----

template <class Names>
bool SpinBarFrame<Names>::StageHas(SS s) const {
    return Lib::UtilEnum::HasState(sd().stageState, s);
}
template <class Names>
bool SpinBarFrame<Names>::NextHas(SS s) const {
    return Lib::UtilEnum::HasState(sd().nextState, s);
}
template <class Names>
bool SpinBarFrame<Names>::BarHas(SB s) const {
    return Lib::UtilEnum::HasState(sd().spinbarState, s);
}
template <class Names>
bool SpinBarFrame<Names>::HitHas(HS s) const {
    return Lib::UtilEnum::HasState(sd().hitState, s);
}
template <class Names>
bool SpinBarFrame<Names>::OwnsBoosts() const {
    return gd().usr.uExt.boCnt >= 1;
}

template <class Names>
engine::Ref<engine::Text> SpinBarFrame<Names>::BetItemText(std::size_t k) const {
    if (k < betListText.size() && betListText[k]) return betListText[k];
    return k < betItem.size() ? spinbar::ItemText(betItem[k].get()) : engine::Ref<engine::Text>{};
}

template <class Names>
engine::Animator* SpinBarFrame<Names>::BarAnimator() const {
    if (spinbarAnim) return spinbarAnim.get();
    return GetComponent<engine::Animator>();
}

template <class Names>
float SpinBarFrame<Names>::BoostMultiOf(int roomClass) const {
    const Hub& s = sd();
    if (roomClass < 0 || static_cast<std::size_t>(roomClass) >= s.boMultiTbl.size()) return s.boMulti;
    const auto& row = s.boMultiTbl[static_cast<std::size_t>(roomClass)];
    if (s.betLevel < 0 || static_cast<std::size_t>(s.betLevel) >= row.size()) return s.boMulti;
    return row[static_cast<std::size_t>(s.betLevel)];
}

template <class Names>
void SpinBarFrame<Names>::Bind(const engine::Ref<engine::Button>& b, void (SpinBarFrame::*handler)()) {
    if (!b) return;
    const engine::Ref<SpinBarFrame> self(this);
    b->onClick.AddListener([self, handler] {
        if (self) (self.get()->*handler)();
    });
}

// ----- Coming up and set-up -----

template <class Names>
void SpinBarFrame<Names>::Awake() {
    gData_ = engine::Ref<Lib::GlobalData>(Lib::GlobalData::Instance());
    sData_ = engine::Ref<Hub>(Hub::Instance());
    changeHash = engine::StringToHash("change");
    if (!auto_auto && autoButton) auto_auto = engine::Ref<engine::Image>(autoButton->GetComponent<engine::Image>());
    sd().spinbarState |= SB::Es_Show;
    using E = Lib::EnumEvent;
    const std::pair<E, void (SpinBarFrame::*)()> listens[] = {
        {E::EvUI_Spin, &SpinBarFrame::EvUI_Spin},
        {E::EvUI_Stop, &SpinBarFrame::EvUI_Stop},
        {E::EvUI_BetClose, &SpinBarFrame::EvUI_BetClose},
        {E::EvUI_AutoClose, &SpinBarFrame::EvUI_AutoClose},
        {E::EvUI_SpinEnd, &SpinBarFrame::EvUI_SpinEnd},
        {E::EvCaUI_SpinEnd, &SpinBarFrame::EvCaUI_SpinEnd},
        {E::EvUI_TotalWin, &SpinBarFrame::EvUI_TotalWin},
        {E::EvUI_SpinbarUp, &SpinBarFrame::EvUI_SpinbarUp},
        {E::EvUI_SpinbarDown, &SpinBarFrame::EvUI_SpinbarDown},
        {E::EvUI_SpinbarOn, &SpinBarFrame::EvUI_SpinbarOn},
        {E::EvUI_SpinbarOff, &SpinBarFrame::EvUI_SpinbarOff},
        {E::EvUI_Mission, &SpinBarFrame::EvUI_Mission},
        {E::EvUI_FreeSpinMoney, &SpinBarFrame::EvUI_FreeSpinMoney},
        {E::EvPlay_ChangeNS, &SpinBarFrame::EvPlay_ChangeNS},
        {E::EvPlay_ChangeFS, &SpinBarFrame::EvPlay_ChangeFS},
        {E::EvPlay_ImportFS, &SpinBarFrame::ImportFreeSpin},
        {E::EvPlay_Retrigger, &SpinBarFrame::EvPlay_ChangeRetrigger},
        {E::Ev_ImportPlot, &SpinBarFrame::ChangeBet},
        {E::EvUI_ChangeBet, &SpinBarFrame::ChangeBet},
        {E::EvUI_BoostCheck, &SpinBarFrame::CheckBoost},
        {E::Ev_LevelUp, &SpinBarFrame::LevelUp},
        {E::Ev_LevelUpUI, &SpinBarFrame::LevelUpAfterBigwin},
        {E::EvPlay_AutoOff, &SpinBarFrame::EvPlay_AutoOff},
        {E::EvUI_ChangeBoMulti, &SpinBarFrame::EvUI_ChangeBoMulti},
    };
    for (const auto& [e, handler] : listens) Lib::EventBag::AddListening(e, this, handler);
    sd().stageState |= SS::Es_Spinbar;
}

template <class Names>
void SpinBarFrame<Names>::Init() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
    if (!spinbarAnim) spinbarAnim = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    Bind(spinButton, &SpinBarFrame::EvUI_Spin);
    Bind(boostButton, &SpinBarFrame::EvUI_Spin);
    Bind(stopButton, &SpinBarFrame::EvUI_Stop);
    Bind(autoButton, &SpinBarFrame::EvUI_Auto);
    Bind(betSelectButton, &SpinBarFrame::EvUI_Bet);
    Bind(payTableButton, &SpinBarFrame::EvUI_Info);
    BindOwnButtons();

    g.currentBetRate = static_cast<int>(
        std::lround(std::pow(10.0, s.stageClassLevel) * std::pow(2.0, static_cast<double>(g.betLevel))));
    SetBetValue();

    // The bet hint: on the first entries of a stage, then on every so many new days of play. It starts once
    // the menus are put away below.
    bool show = false;
    if (!StageHas(SS::Es_FS) && !StageHas(SS::Es_BonusGame) && !HintBarred()) {
        Lib::UserStageData& rec = g.userStageData[s.gameId];
        if (!rec.sLoc) rec.sLoc.emplace();
        show = spinbar::TakeBetHint(
            {s.betselectActCount, s.lastBetShowDay, rec.sLoc->lastBetShowDay, rec.sLoc->betNoShowDay},
            engine::Clock::LocalNow().YyyyMmDd(), g.tutorial.viewSelectMax, g.tutorial.viewNoSelectDay);
        if (show) Lib::UtilPrefs::SetInt(std::to_string(s.gameId) + "_betselectAct", s.betselectActCount);
    }

    if (!g.spin.autoSpinNum.empty()) autoValue = g.spin.autoSpinNum;
    for (std::size_t k = 0; k < autoItem.size() && k < autoValue.size(); ++k)
        spinbar::SetText(spinbar::ItemText(autoItem[k].get()), std::to_string(autoValue[k]));

    if (betMenu) betMenu->gameObject()->SetActive(false);
    if (autoMenu) autoMenu->gameObject()->SetActive(false);
    autoStartWaitTime.emplace(autoWait);
    spinbar::SetText(totalWin, "");
    // The bar stands idle from here on, so the first spin's idle time counts from set-up.
    if (s.stopTime == 0) s.stopTime = engine::Clock::UtcNowMs();
    if (show) StartCoroutine(LevelUpAct(1));

    if (OwnsBoosts()) {
        s.boMulti = BoostMultiOf(g.selectRClass);
        InitBoost();
        Lib::EventBag::Invoke(Lib::EnumEvent::EvTop_BoostChange);
        AfterInitBoost();
    }
}

// ----- Bet table -----

template <class Names>
void SpinBarFrame<Names>::SetBetPerLine(float bet) {
    Hub& s = sd();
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

template <class Names>
void SpinBarFrame<Names>::PutBetPerLine(float betPerLine) {
    Hub& s = sd();
    // The next result was drawn and counted a spin ahead, at the bet per line in force then.
    const std::int64_t pay = static_cast<std::int64_t>(s.TotalPay()) - StageKernel::LineTotal(s.payList, s.betPerLine) +
                             StageKernel::LineTotal(s.payList, betPerLine);
    s.SetTotalPay(static_cast<int>(
        std::clamp<std::int64_t>(pay, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    s.betPerLine = betPerLine;
}

template <class Names>
void SpinBarFrame<Names>::SetBetValue() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
    const auto level = static_cast<std::size_t>(std::clamp(s.betLevel, 0, 3));
    const float shown = level < betValue.size() ? betValue[level] : 0.0f;

    std::optional<int> lines;
    if (g.selectedStage) lines = g.selectedStage->line;
    g.bettingTable = BetTable(g.usr.uInfo.lev, lines, g.selectRClass);
    s.betMoneyList = g.bettingTable;
    betValue = g.bettingTable;
    g.betMoney = betValue[level];

    for (std::size_t k = 0; k < betItem.size() && k < betValue.size(); ++k)
        spinbar::SetText(spinbar::ItemText(betItem[k].get()), Label(betValue[k]));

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

template <class Names>
void SpinBarFrame<Names>::EvUI_Bet() {
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
    if (StageHas(SS::Es_Bigwin) || StageHas(SS::Es_FS) || BarHas(SB::Es_Moving)) return;
    const bool wasOpen = BarHas(SB::Es_BetSelect);
    CloseSelect();
    if (wasOpen) return;
    if (AutoRuns()) CancelAuto(AutoCancel::Menu);

    spinbar::SetText(totalWin, "");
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

template <class Names>
void SpinBarFrame<Names>::BetSelect(int index) {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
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

template <class Names>
void SpinBarFrame<Names>::ChangeBet() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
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

    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_BetChange);
    if (OwnsBoosts()) {
        BoostStepOfChangeBet();
        Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_Gen);
    }
}

template <class Names>
void SpinBarFrame<Names>::EvUI_BetClose() {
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

template <class Names>
void SpinBarFrame<Names>::CloseSelect() {
    if (BarHas(SB::Es_BetSelect)) EvUI_BetClose();
    if (BarHas(SB::Es_AutoSelect)) EvUI_AutoClose();
}

template <class Names>
void SpinBarFrame<Names>::EvUI_Info() {
    CloseSelect();
}
template <class Names>
void SpinBarFrame<Names>::EvUI_Mission() {
    CloseSelect();
}

// ----- Spin and stop -----

template <class Names>
void SpinBarFrame<Names>::EvUI_Spin() {
    Lib::GlobalData& g = gd();
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
    g.buLevUp = false;
    if (Refused()) {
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

template <class Names>
void SpinBarFrame<Names>::EvUI_SpinNS() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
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

    s.stageState &= ~SS::Es_HitAni;
    const bool autoPlay = AutoRuns();
    if (!autoPlay) CloseSelect();
    else if (BarHas(SB::Es_AutoSelect)) EvUI_AutoClose();
    spinbar::SetText(totalWin, "");
    s.nextState |= SS::Es_Spin;
    if (!autoPlay) {
        spinbar::SetInteractable(spinButton, false);
        spinbar::SetInteractable(boostButton, false);
    }

    if (!respin) {
        if (heldBetPerLine_) PutBetPerLine(*std::exchange(heldBetPerLine_, std::nullopt));
        s.betMoney = g.betMoney;
        const std::int64_t stake = Lib::UtilNumber::TruncToLong(s.betMoney);
        g.evTop_CoinChange = static_cast<float>(-stake);
        g.usr.uInfo.coin -= stake;
        g.evTop_ExpChange = g.currentExpRate;
        g.usr.uInfo.exp += g.currentExpRate;
        using BaUsed = std::remove_cvref_t<decltype(s.baUsed)>;
        s.baUsed += static_cast<BaUsed>(static_cast<std::int64_t>(g.currentBetRate) * s.lineCount);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvTop_CoinChange);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvTop_ExpChange);
    }
    const bool respinHit = HitHas(HS::Es_RespinHit);
    if (!respinHit) Lib::EventBag::Invoke(Lib::EnumEvent::EvNgRs_PlayRespinEn);

    if (!autoPlay) {
        spinbar::SetInteractable(spinButton, false);
        s.nonPlayTime += engine::Clock::UtcNowMs() - s.stopTime;
    } else if (!respinHit) {
        s.autoCnt -= 1;
        spinbar::SetText(autoText, std::to_string(s.autoCnt));
        if (s.autoCnt < 1) {
            // This spin still runs as the last one of the auto play.
            s.nextState &= ~SS::Es_Auto;
            spinbar::SetText(autoText, "");
            spinbar::Enable(auto_spin, true);
        }
    }
    if (!respinHit && s.CheckSpinbarAction(SA::Es_Boost)) DecreaseBoost();
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_Spin);
}

template <class Names>
void SpinBarFrame<Names>::EvUI_SpinFS() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
    if (StageHas(SS::Es_Spin) || FreeSpinAsked()) {
        g.UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
        return;
    }
    if (!gameObject()->activeInHierarchy() || !StageHas(SS::Es_Play)) return;
    // A run whose spins are all played waits for its end: a tap before it comes starts no spin past the
    // run, which would leave the run without its end.
    if (CountsFreeSpin() && s.fsCnt <= 0) {
        g.UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
        return;
    }
    s.stageState &= ~SS::Es_HitAni;
    CloseSelect();
    ClearFreeSpinMoney();
    s.nextState |= SS::Es_Spin;
    if (!HitHas(HS::Es_RespinHit) && StageHas(SS::Es_Respin))
        Lib::EventBag::Invoke(Lib::EnumEvent::EvNgRs_PlayRespinEn);

    if (CountsFreeSpin()) {
        s.fsCnt -= 1;
        s.displayMent = std::to_string(s.fsCnt);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Display);
        if (s.fsCnt >= 0) {
            FreeSpinCountText();
            Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_FreeSpinUI);
        }
    }
    RaiseFreeSpin();
}

template <class Names>
void SpinBarFrame<Names>::CancelAuto(AutoCancel variant) {
    Hub& s = sd();
    if (variant == AutoCancel::Stop && !StageHas(SS::Es_FS)) s.stopTime = engine::Clock::UtcNowMs();
    s.stageState &= ~SS::Es_Auto;
    s.nextState &= ~SS::Es_Auto;
    s.autoCnt = 0;
    spinbar::Show(spinButton, true);
    spinbar::Show(stopButton, false);
    switch (variant) {
    case AutoCancel::CoinShort: spinbar::SetInteractable(boostButton, true); break;
    case AutoCancel::Menu:
        spinbar::SetInteractable(boostButton, true);
        if (StageHas(SS::Es_Spin)) spinbar::SetInteractable(spinButton, false);
        break;
    case AutoCancel::Stop:
        if (StageHas(SS::Es_Spin) || HitHas(HS::Es_ScatterCurrent) || HitHas(HS::Es_BonusCurrent) ||
            HitHas(HS::Es_RespinHit))
            spinbar::SetInteractable(spinButton, false);
        break;
    }
    spinbar::SetText(autoText, "");
    spinbar::Enable(auto_spin, true);
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_AutoStop);
}

template <class Names>
void SpinBarFrame<Names>::EvUI_Stop() {
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
    if (StageHas(SS::Es_Bigwin) || StageHas(SS::Es_BonusGame) || !gameObject()->activeInHierarchy()) return;
    CancelAuto(AutoCancel::Stop);
}

template <class Names>
engine::Routine SpinBarFrame<Names>::CoinShortCor() {
    co_await WaitStorePrices(gData_, "coin offer");
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_CoinShort);
}

// ----- Spin end -----

template <class Names>
void SpinBarFrame<Names>::EvUI_SpinEnd() {
    if (!StageHas(SS::Es_Spin) && gameObject()->activeInHierarchy() && sd().winLevel == Lib::EnumWinLevel::Normal)
        SpinEndAction();
}

template <class Names>
void SpinBarFrame<Names>::EvCaUI_SpinEnd() {
    if (gameObject()->activeInHierarchy()) SpinEndAction();
}

template <class Names>
void SpinBarFrame<Names>::SpinEndAction() {
    Lib::GlobalData& g = gd();
    Hub& s = sd();
    s.stageState &= ~SS::Es_Spin;
    if (!StageHas(SS::Es_FS)) {
        if (g.evTop_CoinChange == 0) spinbar::SetText(totalWin, "");
        spinbar::Enable(auto_auto, true);
    }
    const bool goesOn = AutoRuns() || StageHas(SS::Es_FS) || NextHas(SS::Es_FS) || HitHas(HS::Es_RespinHit) ||
                        HitHas(HS::Es_ScatterCurrent);
    if (!goesOn) {
        if (!StageHas(SS::Es_BonusNext)) {
            spinbar::SetInteractable(spinButton, true);
            spinbar::SetInteractable(boostButton, true);
        }
        spinbar::Show(spinButton, true);
        spinbar::Show(stopButton, false);
        s.stopTime = engine::Clock::UtcNowMs();
    }
    if (!OwnsBoosts() && boostAni && BoostShown()) EndBoost();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvTop_BoostChange);
    s.stageState |= SS::Es_Spinbar;
    s.nextState |= SS::Es_Spinbar;
    spinbar::SetInteractable(betSelectButton, true);
    spinbar::SetInteractable(payTableButton, true);
}

// ----- The bet presentation -----

template <class Names>
engine::Routine SpinBarFrame<Names>::LevelUpAct(int waitclose) {
    co_await Lib::UtilRoutine::WaitPopup();
    {
        Lib::GlobalData& g = gd();
        Hub& s = sd();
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
    Lib::EventBag::Trigger(Lib::EnumEvent::EvNg_Action);
    levelupCoroutine = {};
}

// ----- Small routines -----

template <class Names>
engine::Routine SpinBarFrame<Names>::Blink(engine::Ref<engine::Text> text, int count) {
    for (int i = 0; i < count; ++i) {
        if (!text) co_return;
        engine::UiTweens::Color(text.get(), blinkColor, betSelectBlinkTime);
        co_await engine::WaitForSeconds(betSelectBlinkTime);
        if (!text) co_return;
        engine::UiTweens::Color(text.get(), engine::Color::white(), betSelectBlinkTime);
        co_await engine::WaitForSeconds(betSelectBlinkTime);
    }
}

template <class Names>
engine::Routine SpinBarFrame<Names>::CoCoinChange(engine::Ref<engine::Text> text, std::int64_t from, std::int64_t to,
                                                  float seconds) {
    double value = static_cast<double>(from);
    const double target = static_cast<double>(to);
    const double step = seconds > 0 ? (target - value) / seconds : 0;
    std::optional<std::int64_t> shown; // the text is written again only when the whole amount changes
    for (;;) {
        if (!text) co_return;
        const bool reached = step == 0 || (step > 0 ? value >= target : value <= target);
        if (reached) {
            text->SetText(Label(to));
            co_return;
        }
        const auto whole = static_cast<std::int64_t>(value);
        if (shown != whole) text->SetText(Label(whole));
        shown = whole;
        co_await engine::NextFrame{};
        value += step * engine::Time::deltaTime();
    }
}

template <class Names>
engine::Routine SpinBarFrame<Names>::DisableObject(engine::Ref<engine::GameObject> object, float seconds) {
    float sum = 0;
    while (sum < seconds) {
        co_await engine::NextFrame{};
        sum += engine::Time::deltaTime();
    }
    if (object) object->SetActive(false);
}

} // namespace Tarvo::StageKernel
