#pragma once
// The member definitions of the kernel's win presenter: set-up, win levels, the engine's and the direct
// count-up, the coin flight, the settlement trigger and the big-win screen. Included by the one source
// of each engine that instantiates its presenter.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/SharedRandom.h"
#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/notice/UltraNoti.h"
#include "core/settings/BigwinSetting.h"
#include "core/settings/NetSyncSetting.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "platform/storage/Preferences.h"
#include "stage_kernel/reels/win/CoinAni_Std.h"

namespace Tarvo::StageKernel {

namespace coin_detail {

inline constexpr std::int64_t kMaxMoney = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kMinMoney = std::numeric_limits<std::int64_t>::min();

// A floating amount as whole coins: truncated, held inside the range, NaN as 0.
inline std::int64_t ToMoney(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return kMaxMoney;
    if (v <= -9.2e18) return kMinMoney;
    return static_cast<std::int64_t>(v);
}

} // namespace coin_detail

using coin_detail::kMaxMoney;
using coin_detail::kMinMoney;
using coin_detail::ToMoney;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilEnum;

// ===== Pure rules =====

template <class Engine>
std::int64_t CoinAni_Std<Engine>::AddSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMaxMoney : kMinMoney;
    return r;
}

template <class Engine>
std::int64_t CoinAni_Std<Engine>::MulSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kMinMoney : kMaxMoney;
    return r;
}

template <class Engine>
std::int64_t CoinAni_Std<Engine>::WholeBet(float bet) {
    const std::int64_t b = ToMoney(static_cast<double>(bet));
    return b == 0 ? 1 : b;
}

template <class Engine>
Lib::EnumWinLevel CoinAni_Std<Engine>::DecideLevel(std::int64_t win, std::int64_t bet, const std::vector<int>& rates,
                                                   std::optional<float> boostMulti) {
    EnumWinLevel level = EnumWinLevel::Normal;
    for (std::size_t i = 0; i < rates.size(); ++i) {
        std::int64_t threshold = MulSaturated(bet, rates[i]);
        if (boostMulti)
            threshold = ToMoney(std::rint(static_cast<double>(*boostMulti) * static_cast<double>(threshold)));
        // The last threshold reached decides, so thresholds out of order still give one level.
        if (win >= threshold) level = static_cast<EnumWinLevel>(static_cast<int>(i) + 1);
    }
    return level;
}

template <class Engine>
std::vector<int> CoinAni_Std<Engine>::ValidWinLevels(const std::vector<int>& rate) {
    if (rate.size() >= kDefaultWinLevels.size()) return rate;
    // Without three thresholds no win could be presented and every coin action would overrun.
    engine::Log::Warning("bigwin rate has " + std::to_string(rate.size()) +
                         " entries, 3 needed: the win levels 10, 25, 50 are used");
    return kDefaultWinLevels;
}

// ===== Set-up =====

template <class Engine>
void CoinAni_Std<Engine>::Awake() {
    gData_ = Lib::GlobalData::Instance();
    Lib::GlobalData* gd = gData_.get();
    if (gd && gd->topCoinTrans) coinTarget = gd->topCoinTrans;
    if (!noBigWin) {
        sData_ = Hub::Instance();
        if (Hub* sd = sData_.get()) sd->coinAni = engine::Ref<ICommon>(this);
        if (gd) ApplyBigWinSettings(gd->bigWin);
    }
    Listen();
    if (engine::Text* t = normalMoneyText.get()) {
        engine::Transform* tr = t->transform();
        engine::Vector3 p = tr->position();
        p.x = centerPositionX;
        tr->SetPosition(p);
    }
    ShowShareToggleByPreference();
}

template <class Engine>
void CoinAni_Std<Engine>::ApplyBigWinSettings(const Lib::BigwinSetting& s) {
    winlevels = ValidWinLevels(s.rate);
    coinStartPositionY = s.coinStartPosition;
    coinEndPositionY = s.coinEndPosition;
    bigwinCoinParticleRate = s.bigParticleRate, bigwinCoinParticleSpeed = s.bigParticleSpeed;
    bigwinCoinParticleAngle = s.bigParticleAngle;
    megawinCoinParticleRate = s.megaParticleRate, megawinCoinParticleSpeed = s.megaParticleSpeed;
    megawinCoinParticleAngle = s.megaParticleAngle;
    ultrawinCoinParticleRate = s.ultraParticleRate, ultrawinCoinParticleSpeed = s.ultraParticleSpeed;
    ultrawinCoinParticleAngle = s.ultraParticleAngle;
    // A missing change time keeps the scene's.
    if (s.changeTime.size() > 0) bigwinChangeTime = s.changeTime[0];
    if (s.changeTime.size() > 1) megawinChangeTime = s.changeTime[1];
    if (s.changeTime.size() > 2) ultrawinChangeTime = s.changeTime[2];
    skipTimes = s.skipTime;
}

template <class Engine>
void CoinAni_Std<Engine>::Listen() {
    if (listening_) return;
    listening_ = true;
    using M = void (CoinAni_Std::*)();
    const std::pair<EnumEvent, M> table[] = {
        {EnumEvent::EvNgCa_Check, &CoinAni_Std::EvNgCa_Check},
        {EnumEvent::EvNgCa_PlaySt, &CoinAni_Std::EvNgCa_PlaySt},
        {EnumEvent::EvCa_PlaySt, &CoinAni_Std::EvCa_PlaySt},
        {EnumEvent::EvCa_Skip, &CoinAni_Std::EvCa_Skip},
        {EnumEvent::EvCa_NoBigwin, &CoinAni_Std::EvCa_NoBigwin},
        {EnumEvent::EvCa_Bigwin, &CoinAni_Std::EvCa_Bigwin},
    };
    for (const auto& [e, m] : table) EventBag::AddListening(e, this, m);
    ListenMore();
}

// ===== Helpers =====

template <class Engine>
bool CoinAni_Std<Engine>::StateHas(EnumStageSceneState s) const {
    const Hub* sd = sData_.get();
    return sd && UtilEnum::HasState(sd->stageState, s);
}

template <class Engine>
void CoinAni_Std<Engine>::SetState(EnumStageSceneState s, bool on) {
    Hub* sd = sData_.get();
    if (!sd) return;
    if (on) sd->stageState = sd->stageState | s;
    else sd->stageState = sd->stageState & ~s;
}

template <class Engine>
void CoinAni_Std<Engine>::PlaySound(int type) {
    SoundType(type);
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

template <class Engine>
void CoinAni_Std<Engine>::ExtendWatches(float seconds) {
    if (Lib::GlobalData* gd = gData_.get()) gd->ActionExtendAll(seconds);
}

template <class Engine>
void CoinAni_Std<Engine>::Credit(std::int64_t amount) {
    if (Lib::GlobalData* gd = gData_.get()) CreditCoins(*gd, amount);
}

template <class Engine>
void CoinAni_Std<Engine>::CreditCoins(Lib::GlobalData& gd, std::int64_t amount) {
    gd.usr.uInfo.coin = AddSaturated(gd.usr.uInfo.coin, amount);
}

template <class Engine>
void CoinAni_Std<Engine>::StartCountUp(engine::Routine (CoinAni_Std::*cor)(std::int64_t, std::uint32_t),
                                       std::int64_t end) {
    const std::uint32_t gen = ++moneyGen_;
    moneyCor_.reset();
    const engine::RoutineHandle h = StartCoroutine((this->*cor)(end, gen));
    if (h.IsRunning() && gen == moneyGen_) moneyCor_ = h;
}

template <class Engine>
void CoinAni_Std<Engine>::StopCountUp() {
    // Stopped from outside, the handle stays set: the next presentation goes on from where it stood.
    if (moneyCor_) StopCoroutine(*moneyCor_);
}

template <class Engine>
void CoinAni_Std<Engine>::EndCountUp(std::uint32_t gen) {
    if (gen == moneyGen_) moneyCor_.reset();
}

template <class Engine>
void CoinAni_Std<Engine>::Test(std::int64_t winMoney) {
    if (Lib::GlobalData* gd = gData_.get()) gd->evTop_CoinChange = static_cast<float>(winMoney);
    StartCoroutine(NgCaPlayCor());
}

// ===== Win level of a spin =====

template <class Engine>
void CoinAni_Std<Engine>::EvNgCa_Check() {
    Lib::GlobalData* gd = gData_.get();
    if (!gd) return;
    targetMoney = gd->lastWin;
    winLevel = EnumWinLevel::Normal;
    Hub* sd = sData_.get();
    if (!noBigWin && sd) {
        betMoney = WholeBet(sd->betMoney);
        winLevel = EngineWinLevel(*sd, *gd, winlevels);
    }
    if (sd) sd->winLevel = winLevel;
}

template <class Engine>
Lib::EnumWinLevel CoinAni_Std<Engine>::EngineWinLevel(const Hub& sd, const Lib::GlobalData& gd,
                                                      const std::vector<int>& rates) {
    std::optional<float> boost;
    if (gd.enumSceneState == Lib::EnumSceneState::Es_StageScene && gd.usr.uExt.boCnt >= 1) boost = sd.boMulti;
    return DecideLevel(gd.lastWin, WholeBet(sd.betMoney), rates, boost);
}

// ===== Settlement =====

template <class Engine>
bool CoinAni_Std<Engine>::BatchDue(const Hub& sd, const Lib::GlobalData& gd) {
    const Lib::SpinData& batch = sd.spinData;
    if (batch.spinCnt < 1) return false;
    if (batch.spinCnt >= gd.netSync.syncSpinCnt) return true;
    if (static_cast<double>(gd.betMoney) * gd.netSync.syncTotalBet <= static_cast<double>(batch.gCoin)) return true;
    return gd.buLevUp || gd.bsLevUp;
}

template <class Engine>
Lib::EnumWinLevel CoinAni_Std<Engine>::KeepEngineBooks(Hub* sd, Lib::GlobalData& gd, std::int64_t amount,
                                                       std::int64_t bet, bool fs,
                                                       const std::function<void()>& noWinEnd) {
    const bool won = amount != 0;
    EnumWinLevel level = EnumWinLevel::Normal;
    if (won) {
        level = CountEngineHit(sd, fs, amount, bet);
    } else {
        Engine::CountNoWin(sd);
        if (noWinEnd) noWinEnd();
    }
    if (sd && sd->spinData.spinCnt >= 1 && (BatchDue(*sd, gd) || Engine::SettleAlsoDue(gd, won, level))) {
        Lib::SendAct(&gd, Lib::kActSpinBatch); // the in-app server settles and empties the batch here
        Engine::AfterSettle(gd);
    }
    if (won && sd) sd->nonGetMoney = 0;
    gd.UdpCheckFinish(Lib::EnumActionState::Engine_CoinAni);
    return level;
}

template <class Engine>
Lib::EnumWinLevel CoinAni_Std<Engine>::KeepDirectBooks(Hub* sd, Lib::GlobalData& gd, std::int64_t amount,
                                                       const std::vector<int>& rates, bool plain) {
    EnumWinLevel level = EnumWinLevel::Normal;
    if (!plain && sd) level = DecideLevel(amount, WholeBet(sd->betMoney), rates, std::nullopt);
    if (sd) sd->winLevel = level;
    if (amount > 0) gd.evTop_CoinChange = static_cast<float>(amount);
    CreditCoins(gd, amount);
    if (sd) sd->nonGetMoney = 0;
    return level;
}

template <class Engine>
Lib::EnumWinLevel CoinAni_Std<Engine>::CountEngineHit(Hub* sd, bool fs, std::int64_t amount, std::int64_t bet) {
    Lib::AnalyticsData* ad = sd && sd->uLocClass ? &sd->uLocClass->analyticsData : nullptr;
    if (sd) ++sd->hitCount;
    if (!fs && ad) ++ad->nsHitCount;
    const EnumWinLevel level = sd && !fs ? sd->winLevel : EnumWinLevel::Normal;
    if (!fs && ad && static_cast<int>(level) >= 1) ++ad->nsBigwinCount;
    if (!sd) return level;
    switch (level) {
    case EnumWinLevel::Normal: ++(amount < bet ? sd->smallHitCount : sd->normalHitCount); break;
    case EnumWinLevel::Big: ++sd->bigWinCount; break;
    case EnumWinLevel::Mega: ++sd->megaWinCount; break;
    case EnumWinLevel::Ultra: ++sd->UltraWinCount; break;
    }
    return level;
}

template <class Engine>
std::optional<Lib::EnumEvent> CoinAni_Std<Engine>::DirectWinEnd(const Hub& sd, bool bonusEndHeld) {
    if (UtilEnum::HasState(sd.stageState, EnumStageSceneState::Es_BonusGame)) {
        if (bonusEndHeld) return std::nullopt;
        return EnumEvent::EvBnNg_PlayBonusEn;
    }
    if (!UtilEnum::HasState(sd.preState, EnumStageSceneState::Es_FS) ||
        UtilEnum::HasState(sd.nextState, EnumStageSceneState::Es_FS) ||
        UtilEnum::HasState(sd.opState, EnumStageOption::Eo_PlotBonus) ||
        UtilEnum::HasState(sd.hitState, EnumStageHitState::Es_BonusHit))
        return EnumEvent::EvCa_PlayEn;
    return EnumEvent::EvCaNg_PlayFSEn;
}

// ===== Engine count-up =====

template <class Engine>
void CoinAni_Std<Engine>::EvNgCa_PlaySt() {
    StartCoroutine(NgCaPlayCor());
}

template <class Engine>
engine::Routine CoinAni_Std<Engine>::NgCaPlayCor() {
    engine::Ref<Lib::GlobalData> gref = gData_;
    if (!gref) co_return;
    // A count-up stopped from outside never clears its handle; only a running one is waited for.
    if (CountUpSet() && gref->lastWin > 0) {
        do {
            ExtendWatches(0.5f);
            co_await engine::WaitForSeconds(0.5f);
        } while (CountUpRunning());
    }
    if (!gref) co_return;
    if (engine::Text* t = normalMoneyText.get()) t->SetText("");
    targetMoney = gref->lastWin;
    Credit(targetMoney);
    while (gref && Lib::HasFlag(gref->topState, Lib::EnumTopState::Es_Popup)) {
        ExtendWatches(0.5f);
        co_await engine::WaitForSeconds(0.5f);
    }
    if (!gref) co_return;
    Lib::GlobalData& gd = *gref;
    fromEngine = true;
    const bool fs = StateHas(EnumStageSceneState::Es_FS);
    Hub* sd = sData_.get();

    const EnumWinLevel level = KeepEngineBooks(sd, gd, targetMoney, betMoney, fs, [this] { NoWinEnd(); });
    if (targetMoney == 0) co_return;
    winLevel = level;
    if (winLevel == EnumWinLevel::Normal) {
        StartNormalWin(targetMoney);
        co_return;
    }
    if (winLevel == EnumWinLevel::Ultra) FillUltraNoti();
    SetState(EnumStageSceneState::Es_Bigwin, true);
    BigWin();
}

template <class Engine>
void CoinAni_Std<Engine>::FillUltraNoti() {
    Lib::GlobalData* gd = gData_.get();
    if (!gd) return;
    Lib::UltraNoti& n = gd->ultraNoti;
    n.rname = gd->rName;
    n.uname = gd->usr.uExt.name;
    n.lev = gd->usr.uInfo.lev;
    n.uid = gd->usr.uInfo.uid;
    n.tbm = targetMoney;
}

// ===== Direct count-up =====

template <class Engine>
void CoinAni_Std<Engine>::EvCa_PlaySt() {
    Lib::GlobalData* gd = gData_.get();
    if (!gd) return;
    if (CountUpSet() && gd->coinAniMoney > 0) StopCountUp();
    fromEngine = false;
    targetMoney = gd->coinAniMoney;
    gd->coinAniMoney = 0;
    Hub* sd = sData_.get();
    if (targetMoney == 0) {
        ZeroAmountEnd();
        return;
    }
    if (engine::Text* t = normalMoneyText.get()) t->SetText("");
    if (!noBigWin && sd) betMoney = WholeBet(sd->betMoney);
    winLevel = KeepDirectBooks(sd, *gd, targetMoney, winlevels, noBigWin);
    if (winLevel != EnumWinLevel::Normal) {
        EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
        SetState(EnumStageSceneState::Es_Bigwin, true);
        BigWin();
    } else {
        StartNormalWin(targetMoney);
    }
}

// ===== Normal win presentation =====

template <class Engine>
void CoinAni_Std<Engine>::StartNormalWin(std::int64_t amount) {
    StartCoroutine(NormalWinCor(amount));
}

template <class Engine>
engine::Routine CoinAni_Std<Engine>::NormalWinCor(std::int64_t amount) {
    if (CountUpSet()) StopCountUp();
    else currentMoney = 0;
    moneyEndTime = moneyChangeTime;
    StartCountUp(&CoinAni_Std::MoneyChangeCor, amount);
    if (!InStage()) winLevel = EnumWinLevel::Normal;
    const bool plain = noBigWin, drop = coinDrop; // later switches leave this presentation alone

    if (Hub* sd = sData_.get()) {
        if (fromEngine)
            EventBag::Invoke(static_cast<int>(sd->winLevel) >= 1 ? EnumEvent::EvCaUI_SpinEnd : EnumEvent::EvUI_SpinEnd);
        EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
        EventBag::Trigger(EnumEvent::EvUI_TotalWin);
        if (fromEngine) {
            if (UtilEnum::HasState(sd->hitState, EnumStageHitState::Es_ScatterCurrent))
                co_await engine::WaitForSeconds(1.0f);
            EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
        } else if (!plain) {
            if (const auto end = DirectWinEnd(*sd, BonusEndHeld())) EventBag::Trigger(*end);
        }
    }

    // Coin flight.
    const int count = CoinCount(amount, plain);
    const float dist = std::min(static_cast<float>(count) * 1.5f / 15.0f, 1.5f);
    float interval = coinInterval;
    coinWaitTime = coinInterval * static_cast<float>(count);
    if (coinWaitTime > coinWaitTimeMax) {
        coinWaitTime = coinWaitTimeMax;
        interval = coinWaitTimeMax / static_cast<float>(count);
    }
    engine::Random& rnd = engine::Engine::Get().random();
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(Lib::SeedMillisecond());
    for (int i = 0; i < count; ++i) {
        const float startX = rnd.Range(-0.2f, 0.2f);
        const float endX = rnd.Range(-dist, dist);
        StartCoroutine(GetCoinCor(amount, startX, endX, i == 0, drop));
        co_await engine::WaitForSeconds(interval);
    }
    rnd.SetState(saved);
    co_await engine::WaitForSeconds(interval);

    while (CountUpRunning()) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(0.5f);
    if (engine::Text* t = normalMoneyText.get()) t->SetText("");
}

template <class Engine>
int CoinAni_Std<Engine>::CoinCount(std::int64_t amount, bool plain) const {
    const Lib::GlobalData* gd = gData_.get();
    if (!gd || gd->bigWin.coinCnt.empty()) return 0;
    const Lib::BigwinSetting& s = gd->bigWin;
    int count = s.coinCnt[0];
    const Hub* sd = sData_.get();
    if (!plain && sd) {
        for (std::size_t i = 0; i < s.coinRate.size() && i < s.coinCnt.size(); ++i) {
            if (static_cast<double>(amount) < static_cast<double>(sd->betMoney) * s.coinRate[i]) break;
            count = s.coinCnt[i];
        }
    }
    return std::max(count, 0);
}

template <class Engine>
engine::Routine CoinAni_Std<Engine>::MoneyChangeCor(std::int64_t end, std::uint32_t gen) {
    const float rate = Lib::UtilMath::Divide(1.0f, moneyEndTime, 1.0f);
    double current = 0;
    const double diff = static_cast<double>(end);
    float elapsed = 0;
    while (elapsed <= moneyEndTime) {
        if (engine::Text* t = normalMoneyText.get()) t->SetText(Lib::UtilString::MoneyFormat(ToMoney(current)));
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        current += diff * static_cast<double>(dt) * static_cast<double>(rate);
        co_await engine::NextFrame{};
    }
    if (engine::Text* t = normalMoneyText.get()) t->SetText(Lib::UtilString::MoneyFormat(end));
    EndCountUp(gen);
}

template <class Engine>
engine::Routine CoinAni_Std<Engine>::GetCoinCor(std::int64_t amount, float startX, float endX, bool first, bool drop) {
    engine::Ref<engine::Animator> coin;
    if (!coins.empty()) {
        if (currentCoinIndex < 0 || static_cast<std::size_t>(currentCoinIndex) >= coins.size()) currentCoinIndex = 0;
        coin = coins[static_cast<std::size_t>(currentCoinIndex)];
        currentCoinIndex = (currentCoinIndex + 1) % static_cast<int>(coins.size());
    }
    if (engine::Animator* a = coin.get()) {
        engine::Transform* t = a->transform();
        t->SetPosition({centerPositionX + startX, coinStartPositionY, 0});
        t->SetLocalScale({0.8f, 0.8f, 0.8f});
        a->gameObject()->SetActive(true);
        a->SetEnabled(true);
    }
    co_await engine::WaitForSeconds(0.2f);
    if (engine::Animator* a = coin.get()) {
        engine::Transform* t = a->transform();
        engine::Tweens::MoveX(t, centerPositionX + endX, coinWaitTime);
        engine::TweenHandle fall =
            engine::Tweens::MoveY(t, coinEndPositionY, 0.5f).SetEase(engine::Ease::InExpo).Handle();
        co_await fall;
    }
    if (drop) PlaySound(Sound_CoinCount);
    co_await engine::WaitForSeconds(coinWaitTime);
    engine::Vector3 target{centerPositionX, coinEndPositionY, 0};
    if (engine::Transform* ct = coinTarget.get()) target = ct->position();
    if (engine::Animator* a = coin.get()) {
        engine::Transform* t = a->transform();
        engine::TweenHandle fly = engine::Tweens::Move(t, target, 1.0f).Handle();
        engine::Tweens::Scale(t, 0.5f, 1.0f);
        co_await fly;
    }
    if (engine::Animator* a = coin.get()) {
        a->gameObject()->SetActive(false);
        a->SetEnabled(false);
    }
    if (engine::Animator* g = getCoinAction.get()) {
        g->transform()->SetPosition(target);
        g->SetTrigger("coin");
    }
    PlaySound(Sound_CoinGet);
    if (first) {
        if (Lib::GlobalData* gd = gData_.get()) gd->evTop_CoinChange = static_cast<float>(amount);
        EventBag::Invoke(EnumEvent::EvTop_CoinChange);
    }
}

// ===== Steps where the engines differ: the common forms =====

template <class Engine>
void CoinAni_Std<Engine>::CountNoHit(Hub* sd) {
    if (sd) ++sd->noHitCount_analytics;
}

template <class Engine>
void CoinAni_Std<Engine>::NoWinEnd() {
    EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
    EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
    EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
}

template <class Engine>
void CoinAni_Std<Engine>::ZeroAmountEnd() {
    Hub* sd = sData_.get();
    // A bonus game that settles nothing waits for the plain end, also right after a free-spin run.
    if (sd && UtilEnum::HasState(sd->preState, EnumStageSceneState::Es_FS) &&
        !UtilEnum::HasState(sd->nextState, EnumStageSceneState::Es_FS) &&
        !UtilEnum::HasState(sd->stageState, EnumStageSceneState::Es_BonusGame)) {
        EventBag::Trigger(EnumEvent::EvCaNg_PlayFSEn);
    } else {
        EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
        EventBag::Trigger(EnumEvent::EvCa_PlayEn);
    }
}

template <class Engine>
bool CoinAni_Std<Engine>::BonusEndHeld() const {
    const Hub* sd = sData_.get();
    return sd && BonusRaisesEnd(*sd);
}

template <class Engine>
bool CoinAni_Std<Engine>::BonusRaisesEnd(const Hub& sd) {
    return UtilEnum::HasState(sd.bonusState, EnumBonusState::Es_CustomResult);
}

// ===== The big-win screen =====
namespace coin_detail {

inline void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// The object `levels` steps above `o`, or nullptr.
inline engine::GameObject* Above(engine::GameObject* o, int levels) {
    for (int i = 0; o && i < levels; ++i) o = o->parent();
    return o;
}

} // namespace coin_detail

template <class Engine>
void CoinAni_Std<Engine>::SoundType(int type) {
    if (setSoundType) setSoundType(type);
}

template <class Engine>
void CoinAni_Std<Engine>::SkipTime(float seconds) {
    if (setSkipTime) setSkipTime(seconds);
}

template <class Engine>
void CoinAni_Std<Engine>::ShowShareToggleByPreference() {
    engine::GameObject* toggle = shareToggle.get();
    if (!toggle) return;
    toggle->SetActive(platform::Preferences::Current().GetInt(togglekeystr, 0) != 1);
}

template <class Engine>
void CoinAni_Std<Engine>::Launch(std::optional<engine::RoutineHandle>& slot, engine::Routine routine) {
    slot.reset();
    const engine::RoutineHandle h = StartCoroutine(std::move(routine));
    if (h.IsRunning() && !slot) slot = h;
}

template <class Engine>
void CoinAni_Std<Engine>::Halt(std::optional<engine::RoutineHandle>& slot) {
    if (!slot) return;
    const engine::RoutineHandle h = *slot;
    slot.reset();
    StopCoroutine(h);
}

template <class Engine>
void CoinAni_Std<Engine>::HideResetParticles(bool stop) {
    for (const auto& ref : resetParticles) {
        engine::ParticleSystem* p = ref.get();
        if (!p) continue;
        if (stop) p->Stop();
        p->gameObject()->SetActive(false);
    }
}

template <class Engine>
void CoinAni_Std<Engine>::SetShower(float rate, float speed, float angle) {
    engine::ParticleSystem* p = coinParticle.get();
    if (!p) return;
    p->main().startSpeed = speed;
    p->emission().rateOverTime = rate;
    p->shape().angle = angle;
}

template <class Engine>
void CoinAni_Std<Engine>::SetBanner(const char* trigger) {
    if (engine::Animator* a = bigwinAnimator.get()) a->SetTrigger(trigger);
}

template <class Engine>
void CoinAni_Std<Engine>::ShowBigText(std::int64_t amount) {
    if (engine::Text* t = bigwinMoneyText.get()) t->SetText(Lib::UtilString::MoneyFormat(amount));
}

// ===== Opening =====

template <class Engine>
void CoinAni_Std<Engine>::BigWin() {
    if (isPlaying) return;
    isPlaying = true;
    SkipTime(0);
    currentPlayLevel = EnumWinLevel::Big;
    SetState(EnumStageSceneState::Es_Play, false);
    SetState(EnumStageSceneState::Es_Pause, true);
    if (CountUpSet()) StopCountUp();
    else currentMoney = 0;
    int music = BGM_BigWin;
    switch (winLevel) {
    case EnumWinLevel::Ultra: moneyEndTime = 3 * ultrawinChangeTime, music = BGM_UltraWin; break;
    case EnumWinLevel::Mega: moneyEndTime = 2 * megawinChangeTime, music = BGM_MegaWin; break;
    default: moneyEndTime = bigwinChangeTime; break;
    }
    PlaySound(music);
    EventBag::Invoke(EnumEvent::EvTop_OptionOff);
    Launch(currentWinCor_, BigStep(targetMoney, false));
}

// ===== Level steps =====

template <class Engine>
engine::Routine CoinAni_Std<Engine>::BigStep(std::int64_t amount, bool skipped) {
    HideResetParticles(false);
    SetShower(bigwinCoinParticleRate, bigwinCoinParticleSpeed, bigwinCoinParticleAngle);
    if (engine::ParticleSystem* p = coinParticle.get()) {
        p->gameObject()->SetActive(true);
        p->Play();
    }
    if (engine::Animator* a = bigwinAnimator.get()) {
        a->gameObject()->SetActive(true);
        a->SetEnabled(true);
        a->Rebind(); // from its default state
        a->SetTrigger("bigwin");
    }
    if (skipped) {
        currentWinCor_.reset();
        Launch(closeCor_, CloseCor(amount));
        co_return;
    }
    StartCountUp(&CoinAni_Std::BigWinMoneyChangeCor, targetMoney);
    // Each banner of a mega or ultra win stays for that level's change time.
    const float wait = winLevel == EnumWinLevel::Ultra  ? ultrawinChangeTime
                       : winLevel == EnumWinLevel::Mega ? megawinChangeTime
                                                        : bigwinChangeTime;
    co_await engine::WaitForSeconds(wait);
    if (currentPlayLevel != EnumWinLevel::Big) co_return;
    if (static_cast<int>(winLevel) > static_cast<int>(EnumWinLevel::Big)) {
        Launch(currentWinCor_, MegaStep(amount, false));
    } else {
        currentWinCor_.reset();
        Launch(closeCor_, CloseCor(amount));
    }
}

template <class Engine>
engine::Routine CoinAni_Std<Engine>::MegaStep(std::int64_t amount, bool skipped) {
    currentPlayLevel = EnumWinLevel::Mega;
    PlaySound(BGM_WinEnd);
    HideResetParticles(false);
    co_await engine::NextFrame{};
    SetBanner("megawin");
    SetShower(megawinCoinParticleRate, megawinCoinParticleSpeed, megawinCoinParticleAngle);
    if (skipped) {
        currentWinCor_.reset();
        Launch(closeCor_, CloseCor(amount));
        co_return;
    }
    co_await engine::WaitForSeconds(winLevel == EnumWinLevel::Ultra ? ultrawinChangeTime : megawinChangeTime);
    if (currentPlayLevel != EnumWinLevel::Mega) co_return;
    if (winLevel == EnumWinLevel::Ultra) {
        Launch(currentWinCor_, UltraStep(amount, false));
    } else {
        currentWinCor_.reset();
        Launch(closeCor_, CloseCor(amount));
    }
}

template <class Engine>
engine::Routine CoinAni_Std<Engine>::UltraStep(std::int64_t amount, bool skipped) {
    currentPlayLevel = EnumWinLevel::Ultra;
    PlaySound(BGM_WinEnd);
    HideResetParticles(false);
    co_await engine::NextFrame{};
    SetBanner("ultrawin");
    SetShower(ultrawinCoinParticleRate, ultrawinCoinParticleSpeed, ultrawinCoinParticleAngle);
    if (!skipped) {
        co_await engine::WaitForSeconds(ultrawinChangeTime);
        currentWinCor_.reset();
        if (currentPlayLevel == EnumWinLevel::Ultra) Launch(closeUltraWin_, CloseUltraWinCor(amount));
        co_return;
    }
    Launch(closeUltraWin_, CloseUltraWinCor(amount));
    currentWinCor_.reset();
}

// ===== Big count-up =====

template <class Engine>
engine::Routine CoinAni_Std<Engine>::BigWinMoneyChangeCor(std::int64_t end, std::uint32_t gen) {
    const float rate = Lib::UtilMath::Divide(1.0f, moneyEndTime, 1.0f);
    const double diff = static_cast<double>(end) - currentMoney;
    if (engine::SpriteRenderer* plate = moneyBack.get()) {
        const float digits = static_cast<float>(Lib::UtilNumber::Length(end));
        plate->SetSize({moneyBackBase + digits, plate->size().y});
    }
    float elapsed = 0;
    while (elapsed <= moneyEndTime) {
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        currentMoney += diff * static_cast<double>(dt) * static_cast<double>(rate);
        ShowBigText(static_cast<std::int64_t>(currentMoney));
        co_await engine::NextFrame{};
    }
    ShowBigText(end);
    EndCountUp(gen);
}

// ===== Close steps =====

template <class Engine>
engine::Routine CoinAni_Std<Engine>::CloseCor(std::int64_t amount) {
    StopCountUp();
    currentPlayLevel = EnumWinLevel::Normal;
    bigwinmoney = amount;
    ShowBigText(targetMoney);
    coin_detail::Show(closeButton.get(), true);
    const float wait = gData_ ? gData_->bigWin.autoCloseTi : 5.0f;
    co_await engine::WaitForSeconds(wait);
    if (isPlaying && gData_ && gData_->bigWin.autoClose) CloseBigwin();
    closeCor_.reset();
}

template <class Engine>
engine::Routine CoinAni_Std<Engine>::CloseUltraWinCor(std::int64_t amount) {
    if (engine::GameObject* toggle = shareToggle.get())
        if (engine::GameObject* panel = coin_detail::Above(toggle, 2)) panel->SetActive(true);
    StopCountUp();
    currentPlayLevel = EnumWinLevel::Normal;
    bigwinmoney = amount;
    ShowBigText(targetMoney);
    coin_detail::Show(closeButton.get(), true);
    co_await engine::WaitForSeconds(gData_ ? gData_->bigWin.autoCloseTi : 5.0f);
    if (gData_ && gData_->bigWin.autoClose) {
        co_await engine::WaitForSeconds(gData_ ? gData_->bigWin.shareTi : 5.0f);
        CloseBigwin();
    } else {
        closeUltraWin_.reset(); // the player closes
    }
}

template <class Engine>
void CoinAni_Std<Engine>::CloseBigwin() {
    // A second press after the screen closed would present the win a second time.
    if (!isPlaying) return;
    Halt(closeCor_);
    isPlaying = false;
    SoundType(BGM_WinEnd);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
    EventBag::Invoke(EnumEvent::EvTop_OptionOn);
    SetState(EnumStageSceneState::Es_Play, true);
    SetState(EnumStageSceneState::Es_Pause, false);
    SetState(EnumStageSceneState::Es_Bigwin, false);
    if (winLevel == EnumWinLevel::Ultra) {
        if (engine::GameObject* toggle = shareToggle.get()) {
            const bool share = toggle->activeSelf();
            if (share && shareUltra) shareUltra();
            platform::Preferences& prefs = platform::Preferences::Current();
            prefs.SetInt(togglekeystr, share ? 0 : 1);
            prefs.Save();
        }
    }
    if (closeUltraWin_) {
        Halt(closeUltraWin_);
        if (engine::Text* ment = shareMentText.get())
            if (engine::GameObject* panel = ment->gameObject()->parent()) panel->SetActive(false);
    }
    StartCoroutine(ResetCor(bigwinmoney));
}

template <class Engine>
engine::Routine CoinAni_Std<Engine>::ResetCor(std::int64_t amount) {
    HideResetParticles(true);
    SetBanner("reset");
    if (engine::ParticleSystem* p = coinParticle.get()) p->emission().rateOverTime = 0;
    co_await engine::NextFrame{};
    if (engine::Animator* a = bigwinAnimator.get()) {
        a->SetEnabled(false);
        a->gameObject()->SetActive(false);
    }
    coin_detail::Show(closeButton.get(), false);
    if (engine::GameObject* toggle = shareToggle.get())
        if (engine::GameObject* panel = coin_detail::Above(toggle, 2)) panel->SetActive(false);
    StartNormalWin(amount);
}

// ===== Skip =====

template <class Engine>
void CoinAni_Std<Engine>::EvCa_Skip() {
    Halt(currentWinCor_);
    enum class Next { Close, Mega, Ultra, UltraClose };
    std::size_t skipIndex = 0;
    Next next = Next::Close;
    const EnumWinLevel showing = currentPlayLevel;
    if (showing == EnumWinLevel::Normal) return; // closing: nothing to skip
    if (showing == EnumWinLevel::Big) {
        if (winLevel == EnumWinLevel::Mega) skipIndex = 1, next = Next::Mega;
        if (winLevel == EnumWinLevel::Ultra) skipIndex = 2, next = Next::Ultra;
    } else if (showing == EnumWinLevel::Mega) {
        skipIndex = 1;
        if (winLevel == EnumWinLevel::Ultra) {
            skipIndex = 2, next = Next::Ultra;
            if (winlevels.size() > 2) ShowBigText(MulSaturated(winlevels[2], betMoney));
        }
    } else {
        skipIndex = 2, next = Next::UltraClose;
    }
    SkipTime(skipIndex < skipTimes.size() ? skipTimes[skipIndex] : 0.0f);
    EventBag::Invoke(EnumEvent::EvSn_SkipBigwin);
    switch (next) {
    case Next::Close: Launch(closeCor_, CloseCor(targetMoney)); break;
    case Next::Mega: Launch(currentWinCor_, MegaStep(targetMoney, true)); break;
    case Next::Ultra: Launch(currentWinCor_, UltraStep(targetMoney, true)); break;
    case Next::UltraClose: Launch(closeUltraWin_, CloseUltraWinCor(targetMoney)); break;
    }
}

} // namespace Tarvo::StageKernel
