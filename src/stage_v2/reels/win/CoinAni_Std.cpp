// The win count-up: set-up, win levels, the engine's and the direct count-up, the coin flight and the
// settlement trigger. The big-win screen is in CoinAni_BigWin.cpp.

#include "stage_v2/reels/win/CoinAni_Std.h"
#include "core/store/KeepOnDevice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/SharedRandom.h"
#include "core/base/UtilEnum.h"
#include "core/containers/ContainerFields.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilEnum;

namespace {

constexpr std::int64_t kMaxMoney = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinMoney = std::numeric_limits<std::int64_t>::min();

// A floating amount as whole coins: truncated, held inside the range, NaN as 0.
std::int64_t ToMoney(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return kMaxMoney;
    if (v <= -9.2e18) return kMinMoney;
    return static_cast<std::int64_t>(v);
}

} // namespace

// ===== Pure rules =====

std::int64_t CoinAni_Std::AddSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMaxMoney : kMinMoney;
    return r;
}

std::int64_t CoinAni_Std::MulSaturated(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kMinMoney : kMaxMoney;
    return r;
}

std::int64_t CoinAni_Std::WholeBet(float bet) {
    const std::int64_t b = ToMoney(static_cast<double>(bet));
    return b == 0 ? 1 : b;
}

EnumWinLevel CoinAni_Std::DecideLevel(std::int64_t win, std::int64_t bet, const std::vector<int>& rates,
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

std::vector<int> CoinAni_Std::ValidWinLevels(const std::vector<int>& rate) {
    if (rate.size() >= kDefaultWinLevels.size()) return rate;
    // Without three thresholds no win could be presented and every coin action would overrun.
    engine::Log::Warning("bigwin rate has " + std::to_string(rate.size()) +
                         " entries, 3 needed: the win levels 10, 25, 50 are used");
    return kDefaultWinLevels;
}

// ===== Set-up =====

void CoinAni_Std::Awake() {
    gData_ = Lib::GlobalData::Instance();
    Lib::GlobalData* gd = gData_.get();
    if (gd && gd->topCoinTrans) coinTarget = gd->topCoinTrans;
    if (!noBigWin) {
        sData_ = StageSceneData::Instance();
        if (StageSceneData* sd = sData_.get()) sd->coinAni = engine::Ref<ICommon>(this);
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

void CoinAni_Std::ApplyBigWinSettings(const Lib::BigwinSetting& s) {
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

void CoinAni_Std::Listen() {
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
        {EnumEvent::EvCa_NoCoinDrop, &CoinAni_Std::EvCa_NoCoinDrop},
        {EnumEvent::EvCa_CoinDrop, &CoinAni_Std::EvCa_CoinDrop},
    };
    for (const auto& [e, m] : table) EventBag::AddListening(e, this, m);
}

// ===== Helpers =====

bool CoinAni_Std::StateHas(EnumStageSceneState s) const {
    const StageSceneData* sd = sData_.get();
    return sd && UtilEnum::HasState(sd->enumStageState, s);
}

void CoinAni_Std::SetState(EnumStageSceneState s, bool on) {
    StageSceneData* sd = sData_.get();
    if (!sd) return;
    if (on) sd->enumStageState = sd->enumStageState | s;
    else sd->enumStageState = sd->enumStageState & ~s;
}

void CoinAni_Std::PlaySound(int type) {
    SoundType(type);
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

void CoinAni_Std::ExtendWatches(float seconds) {
    if (Lib::GlobalData* gd = gData_.get()) gd->ActionExtendAll(seconds);
}

void CoinAni_Std::Credit(std::int64_t amount) {
    if (Lib::GlobalData* gd = gData_.get()) gd->usr.uInfo.coin = AddSaturated(gd->usr.uInfo.coin, amount);
}

void CoinAni_Std::StartCountUp(engine::Routine (CoinAni_Std::*cor)(std::int64_t, std::uint32_t), std::int64_t end) {
    const std::uint32_t gen = ++moneyGen_;
    moneyCor_.reset();
    const engine::RoutineHandle h = StartCoroutine((this->*cor)(end, gen));
    if (h.IsRunning() && gen == moneyGen_) moneyCor_ = h;
}

void CoinAni_Std::StopCountUp() {
    // Stopped from outside, the handle stays set: the next presentation goes on from where it stood.
    if (moneyCor_) StopCoroutine(*moneyCor_);
}

void CoinAni_Std::EndCountUp(std::uint32_t gen) {
    if (gen == moneyGen_) moneyCor_.reset();
}

void CoinAni_Std::Test(std::int64_t winMoney) {
    if (Lib::GlobalData* gd = gData_.get()) gd->evTop_CoinChange = static_cast<float>(winMoney);
    StartCoroutine(NgCaPlayCor());
}

// ===== Win level of a spin =====

void CoinAni_Std::EvNgCa_Check() {
    Lib::GlobalData* gd = gData_.get();
    if (!gd) return;
    targetMoney = gd->lastWin;
    winLevel = EnumWinLevel::Normal;
    StageSceneData* sd = sData_.get();
    if (!noBigWin && sd) {
        betMoney = WholeBet(sd->betMoney);
        std::optional<float> boost;
        if (gd->enumSceneState == Lib::EnumSceneState::Es_StageScene && gd->usr.uExt.boCnt >= 1) boost = sd->boMulti;
        winLevel = DecideLevel(targetMoney, betMoney, winlevels, boost);
    }
    if (sd) sd->winLevel = winLevel;
}

// ===== Settlement =====

bool CoinAni_Std::SettleDue(bool winBranch) const {
    const Lib::GlobalData* gd = gData_.get();
    const StageSceneData* sd = sData_.get();
    if (!gd || !sd) return false;
    const Lib::SpinData& batch = sd->spinData;
    if (batch.spinCnt < 1) return false;
    if (batch.spinCnt >= gd->netSync.syncSpinCnt) return true;
    if (static_cast<double>(gd->betMoney) * gd->netSync.syncTotalBet <= static_cast<double>(batch.gCoin)) return true;
    if (winBranch && static_cast<int>(winLevel) >= 1) return true;
    return gd->buLevUp || gd->bsLevUp || gd->waitServer;
}

void CoinAni_Std::RequestSettlement() {
    Lib::GlobalData* gd = gData_.get();
    if (!gd) return;
    Lib::SendAct(gd, Lib::kActSpinBatch); // the in-app server settles and empties the batch here
    Lib::KeepOnDevice(gd);
}

// ===== Engine count-up =====

void CoinAni_Std::EvNgCa_PlaySt() { StartCoroutine(NgCaPlayCor()); }

engine::Routine CoinAni_Std::NgCaPlayCor() {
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
    StageSceneData* sd = sData_.get();
    Lib::AnalyticsData* ad = sd && sd->uLocClass ? &sd->uLocClass->analyticsData : nullptr;

    if (targetMoney != 0) {
        if (sd) ++sd->hitCount;
        if (!fs && ad) ++ad->nsHitCount;
        winLevel = sd && !fs ? sd->winLevel : EnumWinLevel::Normal;
        if (!fs && ad && static_cast<int>(winLevel) >= 1) ++ad->nsBigwinCount;
        if (SettleDue(true)) RequestSettlement();
        if (sd) sd->nonGetMoney = 0;
        switch (winLevel) {
        case EnumWinLevel::Normal:
            if (sd) ++(targetMoney < betMoney ? sd->smallHitCount : sd->normalHitCount);
            StartNormalWin(targetMoney);
            gd.UdpCheckFinish(Lib::EnumActionState::Engine_CoinAni);
            co_return;
        case EnumWinLevel::Big:
            if (sd) ++sd->bigWinCount;
            break;
        case EnumWinLevel::Mega:
            if (sd) ++sd->megaWinCount;
            break;
        case EnumWinLevel::Ultra:
            if (sd) ++sd->UltraWinCount;
            FillUltraNoti();
            break;
        }
        gd.UdpCheckFinish(Lib::EnumActionState::Engine_CoinAni);
        SetState(EnumStageSceneState::Es_Bigwin, true);
        BigWin();
        co_return;
    }

    if (sd) ++sd->noHitCount_analytics;
    EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
    EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
    EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
    if (SettleDue(false)) RequestSettlement();
    gd.UdpCheckFinish(Lib::EnumActionState::Engine_CoinAni);
}

void CoinAni_Std::FillUltraNoti() {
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

void CoinAni_Std::EvCa_PlaySt() {
    Lib::GlobalData* gd = gData_.get();
    if (!gd) return;
    if (CountUpSet() && gd->coinAniMoney > 0) StopCountUp();
    fromEngine = false;
    targetMoney = gd->coinAniMoney;
    gd->coinAniMoney = 0;
    StageSceneData* sd = sData_.get();
    if (targetMoney == 0) {
        // A bonus game that settles nothing waits for the plain end, also right after a free-spin run.
        if (sd && UtilEnum::HasState(sd->preState, EnumStageSceneState::Es_FS) &&
            !UtilEnum::HasState(sd->nextState, EnumStageSceneState::Es_FS) &&
            !UtilEnum::HasState(sd->enumStageState, EnumStageSceneState::Es_BonusGame)) {
            EventBag::Trigger(EnumEvent::EvCaNg_PlayFSEn);
        } else {
            EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
            EventBag::Trigger(EnumEvent::EvCa_PlayEn);
        }
        return;
    }
    if (engine::Text* t = normalMoneyText.get()) t->SetText("");
    winLevel = EnumWinLevel::Normal;
    if (!noBigWin && sd) {
        betMoney = WholeBet(sd->betMoney);
        winLevel = DecideLevel(targetMoney, betMoney, winlevels, std::nullopt);
    }
    if (sd) sd->winLevel = winLevel;
    if (targetMoney > 0) gd->evTop_CoinChange = static_cast<float>(targetMoney);
    Credit(targetMoney);
    if (sd) sd->nonGetMoney = 0;
    if (winLevel != EnumWinLevel::Normal) {
        EventBag::Trigger(EnumEvent::EvUI_SpinbarOff);
        SetState(EnumStageSceneState::Es_Bigwin, true);
        BigWin();
    } else {
        StartNormalWin(targetMoney);
    }
}

// ===== Normal win presentation =====

void CoinAni_Std::StartNormalWin(std::int64_t amount) { StartCoroutine(NormalWinCor(amount)); }

engine::Routine CoinAni_Std::NormalWinCor(std::int64_t amount) {
    if (CountUpSet()) StopCountUp();
    else currentMoney = 0;
    moneyEndTime = moneyChangeTime;
    StartCountUp(&CoinAni_Std::MoneyChangeCor, amount);
    if (!InStage()) winLevel = EnumWinLevel::Normal;
    const bool plain = noBigWin, drop = coinDrop; // later switches leave this presentation alone

    if (StageSceneData* sd = sData_.get()) {
        if (fromEngine)
            EventBag::Invoke(static_cast<int>(sd->winLevel) >= 1 ? EnumEvent::EvCaUI_SpinEnd : EnumEvent::EvUI_SpinEnd);
        EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
        EventBag::Trigger(EnumEvent::EvUI_TotalWin);
        if (fromEngine) {
            if (UtilEnum::HasState(sd->hitState, EnumStageHitState::Es_ScatterCurrent))
                co_await engine::WaitForSeconds(1.0f);
            EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
        } else if (!plain) {
            if (UtilEnum::HasState(sd->enumStageState, EnumStageSceneState::Es_BonusGame)) {
                if (!UtilEnum::HasState(sd->bonusState, EnumBonusState::Es_CustomResult))
                    EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
            } else if (!UtilEnum::HasState(sd->preState, EnumStageSceneState::Es_FS) ||
                       UtilEnum::HasState(sd->nextState, EnumStageSceneState::Es_FS) ||
                       UtilEnum::HasState(sd->opState, EnumStageOption::Eo_PlotBonus) ||
                       UtilEnum::HasState(sd->hitState, EnumStageHitState::Es_BonusHit)) {
                EventBag::Trigger(EnumEvent::EvCa_PlayEn);
            } else {
                EventBag::Trigger(EnumEvent::EvCaNg_PlayFSEn);
            }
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

int CoinAni_Std::CoinCount(std::int64_t amount, bool plain) const {
    const Lib::GlobalData* gd = gData_.get();
    if (!gd || gd->bigWin.coinCnt.empty()) return 0;
    const Lib::BigwinSetting& s = gd->bigWin;
    int count = s.coinCnt[0];
    const StageSceneData* sd = sData_.get();
    if (!plain && sd) {
        for (std::size_t i = 0; i < s.coinRate.size() && i < s.coinCnt.size(); ++i) {
            if (static_cast<double>(amount) < static_cast<double>(sd->betMoney) * s.coinRate[i]) break;
            count = s.coinCnt[i];
        }
    }
    return std::max(count, 0);
}

engine::Routine CoinAni_Std::MoneyChangeCor(std::int64_t end, std::uint32_t gen) {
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

engine::Routine CoinAni_Std::GetCoinCor(std::int64_t amount, float startX, float endX, bool first, bool drop) {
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

void RegisterCoinAni_Std(engine::ComponentRegistry& r) {
    r.Register<CoinAni_Std>("CoinAni_Std", [](engine::ComponentBuilder<CoinAni_Std>& b) {
        using C = CoinAni_Std;
        b.Field("noBigWin", &C::noBigWin)
            .Field("coinDrop", &C::coinDrop)
            .Field("centerPositionX", &C::centerPositionX)
            .Field("coinStartPositionY", &C::coinStartPositionY)
            .Field("coinEndPositionY", &C::coinEndPositionY)
            .Field("coinInterval", &C::coinInterval)
            .Field("coinWaitTimeMax", &C::coinWaitTimeMax)
            .Field("moneyChangeTime", &C::moneyChangeTime)
            .Field("normalMoneyText", &C::normalMoneyText)
            .Field("coins", &C::coins)
            .Field("getCoinAction", &C::getCoinAction)
            .Field("bigwinAnimator", &C::bigwinAnimator)
            .Field("resetParticles", &C::resetParticles)
            .Field("coinParticle", &C::coinParticle)
            .Field("bigwinCoinParticleRate", &C::bigwinCoinParticleRate)
            .Field("bigwinCoinParticleSpeed", &C::bigwinCoinParticleSpeed)
            .Field("bigwinCoinParticleAngle", &C::bigwinCoinParticleAngle)
            .Field("megawinCoinParticleRate", &C::megawinCoinParticleRate)
            .Field("megawinCoinParticleSpeed", &C::megawinCoinParticleSpeed)
            .Field("megawinCoinParticleAngle", &C::megawinCoinParticleAngle)
            .Field("ultrawinCoinParticleRate", &C::ultrawinCoinParticleRate)
            .Field("ultrawinCoinParticleSpeed", &C::ultrawinCoinParticleSpeed)
            .Field("ultrawinCoinParticleAngle", &C::ultrawinCoinParticleAngle)
            .Field("bigwinChangeTime", &C::bigwinChangeTime)
            .Field("megawinChangeTime", &C::megawinChangeTime)
            .Field("ultrawinChangeTime", &C::ultrawinChangeTime)
            .Field("bigwinMoneyText", &C::bigwinMoneyText)
            .Field("moneyBack", &C::moneyBack)
            .Field("moneyBackBase", &C::moneyBackBase)
            .Field("closeButton", &C::closeButton)
            .Field("shareToggle", &C::shareToggle)
            .Field("shareMentText", &C::shareMentText)
            .Field("togglekeystr", &C::togglekeystr);
    });
}

} // namespace Tarvo::StageScene_v2::Play
