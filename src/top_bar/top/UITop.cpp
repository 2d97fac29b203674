#include "top_bar/top/UITop.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/settings/VipSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/Culture.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/services/PurchaseService.h"
#include "shared_ui/wheel/Wheel2.h"
#include "top_bar/top/ITopBarNotices.h"

namespace Tarvo::Top {

using Lib::EnumSceneState;
using Lib::EnumStageSceneState;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::TextFormat;

namespace {

bool Has(EnumTopState state, EnumTopState check) { return Lib::UtilEnum::HasState(state, check); }

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject()->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* p = t.get()) p->SetText(text);
}

} // namespace

float CoinCountDuration(double change, float betMoney, float bigRate, float megaRate) {
    if (change < static_cast<double>(betMoney * bigRate)) return 1.0f;
    if (change < static_cast<double>(betMoney * megaRate)) return 1.5f;
    return 2.0f;
}

int SharedRewardGrade(std::int64_t reward, std::int64_t nextReward) {
    return Lib::UtilNumber::FindCutGrade(static_cast<float>(std::max(reward, nextReward)), -1);
}

// --- What the parts share ---

GlobalData& UITop::gd() {
    if (!gData) gData = GlobalData::Instance();
    return *gData.get();
}

ITopBarNotices* UITop::notices() {
    for (engine::Component* c : gameObject()->components()) {
        if (auto* n = dynamic_cast<ITopBarNotices*>(c)) return n;
    }
    return nullptr;
}

bool UITop::InStage() const {
    const GlobalData* g = gData.get();
    return g && g->enumSceneState == EnumSceneState::Es_StageScene;
}

bool UITop::InLobby() const {
    const GlobalData* g = gData.get();
    return g && g->enumSceneState == EnumSceneState::Es_LobbyScene;
}

bool UITop::StageHolds(int bits) const {
    const GlobalData* g = gData.get();
    if (!g || !g->CheckState) return false;
    // The hook answers one flag at a time; any of the bits counts.
    for (int bit = 1; bit != 0 && bit <= bits; bit <<= 1) {
        if ((bits & bit) && g->CheckState(static_cast<EnumStageSceneState>(bit))) return true;
    }
    return false;
}

bool UITop::ButtonsOpen() const {
    const GlobalData* g = gData.get();
    if (!g) return false;
    if (Has(g->topState, EnumTopState::Es_Disappear) || Has(g->topState, EnumTopState::Es_Disable)) return false;
    if (InStage() && StageHolds(static_cast<int>(EnumStageSceneState::Es_Bigwin))) return false;
    return true;
}

// --- Coming up ---

void UITop::Awake() {
    gData = GlobalData::Instance();
    if (engine::ParticleSystem* p = particle.get())
        particleRectTransform = dynamic_cast<engine::RectTransform*>(p->transform());
    if (!expProgressSt)
        if (engine::Image* img = expProgress.get())
            expProgressSt = dynamic_cast<engine::RectTransform*>(img->transform());
    if (engine::Image* img = vipProgress.get()) vipProgressRt = dynamic_cast<engine::RectTransform*>(img->transform());
    GlobalData& g = gd();
    g.topState = EnumTopState::Es_None;
    levelupPopup.popupani = panLevelUp;
    if (engine::Animator* a = panLevelUp.get())
        levelupPopup.closeButton = a->gameObject()->GetComponentInChildren<engine::Button>(true);
    jackpotPopup.popupani = jackpotChipPopup;
    jackpotPopup.closeButton = jackpotChipCloseButton;
    noMoneyPop.popupani = noMoneyPopup;
    noMoneyPop.closeButton = noMoneyCloseButton;
    stageExitPopup.popupani = stageExit;
    stageExitPopup.closeButton = stageExitClose;
    if (!chipEffectAni)
        if (engine::Text* t = chipEffect.get()) chipEffectAni = t->gameObject()->GetComponent<engine::Animator>();
    EventRegister();
    if (ITopBarNotices* n = notices()) n->OnTopAwake();
    coinNow = static_cast<double>(g.topCoin);
    SetText(txtMoney, TextFormat::Format("{0:0,0}", g.usr.uInfo.coin));
}

void UITop::Start() {
    if (ITopBarNotices* n = notices()) n->OnTopFirstStart();
}

void UITop::OnEnable() {
    GlobalData& g = gd();
    for (const auto& a : topAni) {
        if (engine::Animator* an = a.get()) an->Play("reset");
    }
    Show(topEffectAni, false);
    if (InLobby()) {
        if (g.userPortrait.name.empty()) g.userPortrait = g.defaultPortrait;
        Show(profileButton.get(), true);
        if (engine::Image* img = profileImage.get()) img->SetSprite(g.userPortrait);
        Show(backButton.get(), false);
        if (ITopBarNotices* n = notices()) n->HideMissionComplete();
        g.topState = g.topState & ~EnumTopState::Es_Mission;
        SetDefaultJpImage();
        if (g.usr.uExt.boCnt > 0) ShowBoosterInfo();
    } else if (InStage()) {
        Show(backButton.get(), true);
        Show(profileButton.get(), false);
    }
    ViewInit();
    StartCoroutine(IconAniCycle());
    if (ITopBarNotices* n = notices()) n->OnTopEnable();
}

void UITop::EventRegister() {
    using E = Lib::EnumEvent;
    EventBag::AddListening(E::EvTop_CoinChange, this, &UITop::EvTop_CoinChange);
    EventBag::AddListening(E::EvTop_CoinAni, this, &UITop::CoinAni);
    EventBag::AddListening(E::EvTop_ExpChange, this, &UITop::EvTop_ExpChange);
    EventBag::AddListening(E::EvTop_VipChange, this, &UITop::EvTop_VipChange);
    EventBag::AddListening(E::EvPop_CoinShort, this, &UITop::EvPop_CoinShort);
    EventBag::AddListening(E::EvTop_BoostChange, this, &UITop::EvTop_BoostChange);
    EventBag::AddListening(E::EvTop_ChipChange, this, &UITop::EvTop_ChipChange);
    EventBag::AddListening(E::EvPop_BigwinNotice, this, &UITop::EvPop_BigwinNotice);
    EventBag::AddListening(E::EvPop_JackpotNotice, this, &UITop::EvPop_JackpotNotice);
    EventBag::AddListening(E::EvPop_LevelUp, this, &UITop::EvPop_LevelUp);
    EventBag::AddListening(E::EvPop_Close, this, &UITop::EvPop_Close);
    EventBag::AddListening(E::EvNet_Login, this, &UITop::EvNet_Login);
    EventBag::AddListening(E::EvNet_LoginComplete, this, &UITop::EvNet_LoginComplete);
    EventBag::AddListening(E::EvTop_PhotoChange, this, &UITop::EvTop_ChangePhoto);
    EventBag::AddListening(E::EvTop_OptionOn, this, &UITop::OptionOn);
    EventBag::AddListening(E::EvTop_OptionOff, this, &UITop::OptionOff);
    EventBag::AddListening(E::EvNet_LogOut, this, &UITop::EvNet_LogOut);
    EventBag::AddListening(E::EvJp_JpCoinPopup, this, &UITop::Click_BtnSale);
    EventBag::AddListening(E::EvMs_Complete, this, &UITop::EvMs_Complete);
    EventBag::AddListening(E::EvMs_Mission, this, &UITop::EvMs_Mission);
    EventBag::AddListening(E::EvMs_MissionClear, this, &UITop::EvMs_MissionClear);
    EventBag::AddListening(E::EvTop_Appear, this, &UITop::EvTop_Appear);
    EventBag::AddListening(E::EvTop_Disappear, this, &UITop::EvTop_Disappear);
    EventBag::AddListening(E::EvPop_StageExit, this, &UITop::EvPop_StageExit);
    EventBag::AddListening(E::Ev_LobbyScene, this, &UITop::Lobby);
    EventBag::AddListening(E::EvPop_BuySaleCoin, this, &UITop::EvPop_BuySaleCoin);
}

void UITop::EventUnRegister() {
    using E = Lib::EnumEvent;
    EventBag::RemoveListening(E::EvTop_CoinChange, this, &UITop::EvTop_CoinChange);
    EventBag::RemoveListening(E::EvTop_CoinAni, this, &UITop::CoinAni);
    EventBag::RemoveListening(E::EvTop_ExpChange, this, &UITop::EvTop_ExpChange);
    EventBag::RemoveListening(E::EvTop_VipChange, this, &UITop::EvTop_VipChange);
    EventBag::RemoveListening(E::EvPop_CoinShort, this, &UITop::EvPop_CoinShort);
    EventBag::RemoveListening(E::EvTop_BoostChange, this, &UITop::EvTop_BoostChange);
    EventBag::RemoveListening(E::EvTop_ChipChange, this, &UITop::EvTop_ChipChange);
    EventBag::RemoveListening(E::EvPop_BigwinNotice, this, &UITop::EvPop_BigwinNotice);
    EventBag::RemoveListening(E::EvPop_JackpotNotice, this, &UITop::EvPop_JackpotNotice);
    EventBag::RemoveListening(E::EvPop_LevelUp, this, &UITop::EvPop_LevelUp);
    EventBag::RemoveListening(E::EvPop_Close, this, &UITop::EvPop_Close);
    EventBag::RemoveListening(E::EvNet_Login, this, &UITop::EvNet_Login);
    EventBag::RemoveListening(E::EvNet_LoginComplete, this, &UITop::EvNet_LoginComplete);
    EventBag::RemoveListening(E::EvTop_PhotoChange, this, &UITop::EvTop_ChangePhoto);
    EventBag::RemoveListening(E::EvTop_OptionOn, this, &UITop::OptionOn);
    EventBag::RemoveListening(E::EvTop_OptionOff, this, &UITop::OptionOff);
    EventBag::RemoveListening(E::EvNet_LogOut, this, &UITop::EvNet_LogOut);
    EventBag::RemoveListening(E::EvJp_JpCoinPopup, this, &UITop::Click_BtnSale);
    EventBag::RemoveListening(E::EvMs_Complete, this, &UITop::EvMs_Complete);
    EventBag::RemoveListening(E::EvMs_Mission, this, &UITop::EvMs_Mission);
    EventBag::RemoveListening(E::EvMs_MissionClear, this, &UITop::EvMs_MissionClear);
    EventBag::RemoveListening(E::EvTop_Appear, this, &UITop::EvTop_Appear);
    EventBag::RemoveListening(E::EvTop_Disappear, this, &UITop::EvTop_Disappear);
    EventBag::RemoveListening(E::EvPop_StageExit, this, &UITop::EvPop_StageExit);
    EventBag::RemoveListening(E::Ev_LobbyScene, this, &UITop::Lobby);
    EventBag::RemoveListening(E::EvPop_BuySaleCoin, this, &UITop::EvPop_BuySaleCoin);
}

// --- Notice forwarding ---

void UITop::EvTop_BoostChange() {
    if (ITopBarNotices* n = notices()) n->EvTop_BoostChange();
}
void UITop::ShowBoosterInfo() {
    if (ITopBarNotices* n = notices()) n->ShowBoosterInfo();
}
void UITop::EvPop_BigwinNotice() {
    if (ITopBarNotices* n = notices()) n->EvPop_BigwinNotice();
}
void UITop::EvPop_JackpotNotice() {
    if (ITopBarNotices* n = notices()) n->EvPop_JackpotNotice();
}
void UITop::EvMs_Complete() {
    if (ITopBarNotices* n = notices()) n->EvMs_Complete();
}
void UITop::EvMs_Mission() {
    if (ITopBarNotices* n = notices()) n->EvMs_Mission();
}
void UITop::EvMs_MissionClear() {
    if (ITopBarNotices* n = notices()) n->EvMs_MissionClear();
}
void UITop::ShowBoostPopup() {
    if (InStage()) EventBag::Trigger(Lib::EnumEvent::EvPop_BoostNoti);
}

// --- View ---

void UITop::Init() {
    GlobalData& g = gd();
    g.topCoin = g.usr.uInfo.coin;
    ViewInit();
}

void UITop::ShowCoin(std::int64_t value) {
    coinNow = static_cast<double>(value);
    SetText(txtMoney, TextFormat::WholeNumber(value, Lib::Culture::Current()));
}

void UITop::ViewInit() {
    GlobalData& g = gd();
    Lib::User& u = g.usr;
    SetText(txtMoney, TextFormat::Format("{0:0,0}", u.uInfo.coin));
    // A negative balance is shown and kept as 0, as the coin handler does: it never credits from nothing.
    if (u.uInfo.coin < 0) u.uInfo.coin = 0;
    if (g.topCoin == u.uInfo.coin) {
        ShowCoin(g.topCoin);
    } else {
        coinEn = u.uInfo.coin;
        coinSt = static_cast<std::int64_t>(coinNow);
        const std::int64_t change = u.uInfo.coin - g.topCoin;
        g.topCoin = u.uInfo.coin;
        if (bCoinChange && reCoinChange) StopCoroutine(reCoinChange);
        bCoinChange = false;
        reCoinChange = StartCoroutine(CoinChange(change, 1.0f));
    }
    const bool sale = g.timeOfferUse && platform::PurchaseService::Current().IsInitialized();
    Show(btnSale.get(), sale);
    Show(btnBuy.get(), !sale);
    SetText(txtVip, TextFormat::Format("{0}", u.uExt.vLev));
    if (engine::Image* vip = vipProgress.get()) {
        const auto& need = g.vip.exp;
        if (!need.empty()) {
            const std::size_t k = static_cast<std::size_t>(
                std::clamp<int>(u.uExt.vLev - 1, 0, static_cast<int>(need.size()) - 1));
            vip->SetFillAmount(
                Lib::UtilMath::Divide(static_cast<float>(u.uExt.vExp), static_cast<float>(need[k]), 0.f));
        }
    }
    SetText(chipCount, Lib::UtilString::MoneyFormat(u.uExt.chip));
    if (expProgressWidth == 0) {
        if (engine::RectTransform* st = expProgressSt.get()) expProgressWidth = st->width();
        particleStartPos = maxParticlePos - expProgressWidth;
        const float f0 = Lib::UtilMath::Divide(static_cast<float>(u.uInfo.exp), static_cast<float>(u.uInfo.nExp), 0.f);
        if (engine::Image* bar = expProgress.get()) bar->SetFillAmount(f0);
        SetText(txtExpPercent, TextFormat::Format("{0:P0}", std::clamp(f0 - 0.005f, 0.f, 100.f)));
    }
    SetText(txtLevel, TextFormat::Format("{0}", u.uInfo.lev));
    expNext = static_cast<double>(u.uInfo.nExp);
    const float rate = g.topExpChangeRate == 0 ? 1.0f : g.topExpChangeRate;
    expChangeSpeed = static_cast<double>(u.uInfo.nExp) * 0.01 / static_cast<double>(rate);
    expNow = static_cast<double>(u.uInfo.exp);
    ExpTxtGen(expNow);
    u.reward = static_cast<int>(g.GetLevupReward(u.uInfo.lev));
    u.nextReward = static_cast<int>(g.GetLevupReward(u.uInfo.lev + 1));
    SetText(nextReward, TextFormat::Format("{0:n0}", u.reward));
}

void UITop::Refresh() {
    GlobalData& g = gd();
    g.topCoin = g.usr.uInfo.coin;
    coinEn = g.usr.uInfo.coin;
    ShowCoin(g.topCoin);
    SetText(chipCount, Lib::UtilString::MoneyFormat(g.usr.uExt.chip));
    SetText(txtLevel, TextFormat::Format("{0}", g.usr.uInfo.lev));
    expNow = static_cast<double>(g.usr.uInfo.exp);
    ExpTxtGen(expNow);
}

// --- Coins ---

void UITop::EvTop_CoinChange() {
    GlobalData& g = gd();
    Lib::UserInfo& info = g.usr.uInfo;
    if (g.udpCoinData && info.coin > g.udpCoinData->maxTbm) {
        g.udpCoinData->maxTbm = info.coin;
        g.udpCoinData->maxlev = info.lev;
    }
    if (info.coin < 0) info.coin = 0;
    const std::int64_t c = info.coin;
    const std::int64_t t = g.topCoin;
    if (bCoinChange) {
        if (reCoinChange) StopCoroutine(reCoinChange);
        reCoinChange = {};
        bCoinChange = false;
        coinEn = c;
        coinSt = static_cast<std::int64_t>(coinNow); // on from the figure on screen
    } else {
        coinEn = c;
        coinSt = t;
        coinNow = static_cast<double>(t);
    }
    g.topCoin = c;
    const std::int64_t change = coinEn - coinSt;
    const float duration = CoinCountDuration(static_cast<double>(change), g.betMoney, g.payBigWinRate,
                                             g.payMegaWinRate);
    // A switched-off bar counts nothing; the next view shows the balance.
    if (enabled() && gameObject()->activeInHierarchy()) reCoinChange = StartCoroutine(CoinChange(change, duration));
}

engine::Routine UITop::CoinChange(std::int64_t change, float duration) {
    if (duration <= 0) {
        // No time to count in: the figure jumps to its value.
        ShowCoin(coinEn);
        bCoinChange = false;
        co_return;
    }
    bCoinChange = true;
    float elapsed = 0;
    const float step = 1.0f / duration;
    const double from = coinNow;
    for (;;) {
        if (!bCoinChange) co_return;
        elapsed += engine::Time::deltaTime();
        if (elapsed >= duration) {
            ShowCoin(coinEn);
            bCoinChange = false;
        } else {
            coinNow += static_cast<double>(change) * static_cast<double>(engine::Time::deltaTime() * step);
            // Whole coins only, never past the end.
            const double lo = std::min(from, static_cast<double>(coinEn));
            const double hi = std::max(from, static_cast<double>(coinEn));
            coinNow = std::clamp(coinNow, lo, hi);
            SetText(txtMoney, TextFormat::WholeNumber(static_cast<std::int64_t>(coinNow), Lib::Culture::Current()));
        }
        co_await engine::NextFrame{};
    }
}

void UITop::CoinAni() {
    using E = Lib::EnumEvent;
    if (InStage()) {
        EventBag::Invoke(E::EvPlay_PauseOff);
        EventBag::Invoke(E::EvCa_NoBigwin);
        EventBag::Invoke(E::EvCa_PlaySt);
        EventBag::Invoke(E::EvCa_Bigwin);
    } else if (InLobby()) {
        EventBag::Invoke(E::EvCa_PlaySt);
    }
}

void UITop::EvPop_CoinShort() {
    if (engine::Animation* a = aniMoney.get()) a->Play();
}

// --- Experience ---

void UITop::EvTop_ExpChange() {
    GlobalData& g = gd();
    if (InLobby()) return;
    if (InStage()) EventBag::Invoke(Lib::EnumEvent::EvSd_SetExpChangeTime);
    else g.topExpChangeRate = expChangeRate;
    const std::int64_t gain = g.evTop_ExpChange;
    g.evTop_ExpChange = 0;
    expChangeSpeed = Lib::UtilMath::Divide(static_cast<float>(gain), g.topExpChangeRate, 0.f);
    userStageData.reset();
    if (g.selectedStage) {
        const int sno = g.selectedStage->sNo;
        auto it = g.userStageData.find(sno);
        if (it != g.userStageData.end()) {
            userStageData = sno;
            Lib::StageInfoComm& s = it->second.comm.sInfo;
            s.exp += gain; // a 64-bit field takes a 64-bit add
            if (s.exp > s.nExp) {
                StageLevelUp(g, sno);
                g.sLevUp = true;
            }
        }
    }
    if (bExpChange) {
        if (reExpChange) {
            StopCoroutine(reExpChange);
            expChangeSpeed = Lib::UtilMath::Divide(static_cast<float>(expEn - expNow), g.topExpChangeRate, 0.f);
        }
        bExpChange = false;
        expEn = static_cast<double>(g.usr.uInfo.exp);
        expSt = expNow;
    } else {
        expEn = static_cast<double>(g.usr.uInfo.exp);
        expSt = expNow = static_cast<double>(g.usr.uInfo.exp - gain);
    }
    if (reExpChange) StopCoroutine(reExpChange);
    reExpChange = StartCoroutine(ExpChange());
}

void UITop::StageLevelUp(GlobalData& g, int sno) {
    Lib::StageInfoComm& s = g.userStageData[sno].comm.sInfo;
    engine::Log::Info(TextFormat::Format("stage level up to {0}", s.lev + 1));
    s.exp -= s.nExp;
    s.lev += 1;
    s.nExp = g.GetNextSExp(s.lev);
}

engine::Routine UITop::ExpChange() {
    engine::Color lv = engine::Color::white();
    engine::Color pc = engine::Color::white();
    transparent.a = 0;
    Show(txtExpPercent, true);
    Show(txtLevel, true);
    float t = 0;
    pc.a = 0;
    if (engine::Text* l = txtLevel.get()) l->SetColor(lv);
    if (engine::Text* p = txtExpPercent.get()) p->SetColor(pc);
    while (t < 1) {
        t += 2 * engine::Time::smoothDeltaTime();
        lv.a = 1 - t;
        pc.a = t;
        if (engine::Text* l = txtLevel.get()) l->SetColor(lv);
        if (engine::Text* p = txtExpPercent.get()) p->SetColor(pc);
        co_await engine::NextFrame{};
    }
    if (engine::Text* l = txtLevel.get()) l->SetColor(transparent);
    if (engine::Text* p = txtExpPercent.get()) p->SetColor(engine::Color::white());
    Show(txtLevel, false);
    bExpChange = true;
    bool reached = false;
    while (bExpChange) {
        expNow += static_cast<double>(engine::Time::deltaTime()) * expChangeSpeed;
        if (expNow >= expEn) {
            expNow = expEn;
            ExpTxtGen(expNow);
            bExpChange = false;
        } else if (expNow > expNext) {
            expNow = expNext;
            ExpTxtGen(expNow);
            reached = true;
            LevelUp();
            bExpChange = false;
        } else {
            ExpTxtGen(expNow);
        }
        co_await engine::NextFrame{};
    }
    engine::Log::Info(TextFormat::Format("exp change end : {0}", expNow));
    if (!reached && expNow > expNext) LevelUp();
    t = 0;
    Show(txtLevel, true);
    while (t < 1) {
        t += 2 * engine::Time::smoothDeltaTime();
        lv.a = t;
        pc.a = 1 - t;
        if (engine::Text* l = txtLevel.get()) l->SetColor(lv);
        if (engine::Text* p = txtExpPercent.get()) p->SetColor(pc);
        co_await engine::NextFrame{};
    }
    if (engine::Text* l = txtLevel.get()) l->SetColor(engine::Color::white());
    if (engine::Text* p = txtExpPercent.get()) p->SetColor(transparent);
    co_await engine::NextFrame{};
    Show(txtExpPercent, false);
    reExpChange = {};
}

void UITop::ExpTxtGen(double value) {
    float f = Lib::UtilMath::Divide(static_cast<float>(expNow), static_cast<float>(expNext), 0.f) - 0.005f;
    f = std::clamp(f, 0.f, 100.f);
    SetText(txtExpPercent, TextFormat::Format("{0:P0}", f));
    if (engine::Image* bar = expProgress.get()) bar->SetFillAmount(f);
    if (engine::ParticleSystem* p = particle.get()) {
        if (engine::RectTransform* rt = particleRectTransform.get())
            rt->SetAnchoredX(particleStartPos + f * expProgressWidth);
        p->main().startLifetime = particleDefaultLifeTime + f * particleLifeTime;
        p->main().startSpeed = particleDefaultSpeed + f * particleMaxSpeed;
        p->main().maxParticles = particleDefaultCnt + static_cast<int>(f * static_cast<float>(particleMaxCnt));
        p->gameObject()->SetActive(f != 0);
    }
    if (Has(gd().topState, EnumTopState::Es_ExpDetail))
        SetText(nextExp, TextFormat::Format("{0:0,0}", std::max(0.0, expNext - value)));
}

void UITop::LevelUp() {
    GlobalData& g = gd();
    Lib::User& u = g.usr;
    engine::Log::Info(TextFormat::Format("user level up {0}", u.uInfo.lev + 1));
    expSt = expNow = 0;
    expEn -= std::floor(expNext);
    u.reward = static_cast<int>(g.GetLevupReward(u.uInfo.lev));
    u.nextReward = static_cast<int>(g.GetLevupReward(u.uInfo.lev + 1));
    expNext = static_cast<double>(u.uInfo.nExp);
    SetText(nextReward, TextFormat::Format("{0:n0}", u.nextReward));
    if (InStage()) {
        EventBag::Invoke(Lib::EnumEvent::EvSd_SetLevelUp);
        g.levUp = true;
    }
}

// --- VIP and chips ---

void UITop::EvTop_VipChange() {
    GlobalData& g = gd();
    Lib::UserExt& ext = g.usr.uExt;
    const int levels = static_cast<int>(g.vip.exp.size());
    if (levels == 0 || ext.vLev >= levels + 1) return;
    SetText(txtVip, TextFormat::Format("{0}", ext.vLev));
    g.evTop_vExpChange = 0;
    const int need = g.vip.exp[static_cast<std::size_t>(std::clamp(ext.vLev - 1, 0, levels - 1))];
    if (ext.vExp < need) {
        if (engine::Image* v = vipProgress.get())
            v->SetFillAmount(Lib::UtilMath::Divide(static_cast<float>(ext.vExp), static_cast<float>(need), 0.f));
        return;
    }
    if (engine::Image* v = vipProgress.get()) v->SetFillAmount(1);
    ext.vLev = std::min(ext.vLev + 1, levels + 1);
    SetText(txtVip, TextFormat::Format("{0}", ext.vLev));
    ext.vExp -= need;
    Lib::SendAct(g, Lib::kActVipLevelUp);
}

void UITop::EvTop_ChipChange() {
    if (gd().evTop_ChipChange == 0) return;
    if (reChipChange) StopCoroutine(reChipChange);
    reChipChange = StartCoroutine(gd().evTop_ChipChange == 1 ? ChipPulse() : ChipChange());
}

engine::Routine UITop::ChipPulse() {
    const std::string figure = Lib::UtilString::MoneyFormat(gd().usr.uExt.chip);
    SetText(chipCount, figure);
    SetText(chipEffect, figure);
    Show(chipEffect, true);
    co_await engine::WaitForSeconds{1};
    Show(chipEffect, false);
    reChipChange = {};
}

engine::Routine UITop::ChipChange() {
    GlobalData& g = gd();
    const int gain = g.evTop_ChipChange;
    const int end = g.usr.uExt.chip;
    float shown = static_cast<float>(end - gain);
    g.evTop_ChipChange = 0;
    for (;;) {
        const bool more = gain > 0 ? shown < static_cast<float>(end) : shown > static_cast<float>(end);
        if (!more) break;
        shown += 2 * engine::Time::smoothDeltaTime() * static_cast<float>(gain);
        SetText(chipCount, Lib::UtilString::MoneyFormat(static_cast<int>(shown)));
        co_await engine::NextFrame{};
    }
    SetText(chipCount, Lib::UtilString::MoneyFormat(end));
    reChipChange = {};
}

void RegisterUITop(engine::ComponentRegistry& registry) {
    registry.Register<UITop>("UITop", [](engine::ComponentBuilder<UITop>& b) {
        b.Field("txtMoney", &UITop::txtMoney)
            .Field("aniMoney", &UITop::aniMoney)
            .Field("txtLevel", &UITop::txtLevel)
            .Field("txtExpPercent", &UITop::txtExpPercent)
            .Field("expProgress", &UITop::expProgress)
            .Field("expProgressSt", &UITop::expProgressSt)
            .Field("expChangeRate", &UITop::expChangeRate)
            .Field("particle", &UITop::particle)
            .Field("particleDefaultLifeTime", &UITop::particleDefaultLifeTime)
            .Field("particleLifeTime", &UITop::particleLifeTime)
            .Field("particleDefaultSpeed", &UITop::particleDefaultSpeed)
            .Field("particleMaxSpeed", &UITop::particleMaxSpeed)
            .Field("particleDefaultCnt", &UITop::particleDefaultCnt)
            .Field("particleMaxCnt", &UITop::particleMaxCnt)
            .Field("txtVip", &UITop::txtVip)
            .Field("vipProgress", &UITop::vipProgress)
            .Field("chipCount", &UITop::chipCount)
            .Field("chipEffect", &UITop::chipEffect)
            .Field("chipEffectAni", &UITop::chipEffectAni)
            .Field("btnHome", &UITop::btnHome)
            .Field("btnLobby", &UITop::btnLobby)
            .Field("backButton", &UITop::backButton)
            .Field("profileButton", &UITop::profileButton)
            .Field("profileImage", &UITop::profileImage)
            .Field("btnBuy", &UITop::btnBuy)
            .Field("btnSale", &UITop::btnSale)
            .Field("optionAni", &UITop::optionAni)
            .Field("optionButton", &UITop::optionButton)
            .Field("darkBack", &UITop::darkBack)
            .Field("panExpDetail", &UITop::panExpDetail)
            .Field("nextExp", &UITop::nextExp)
            .Field("nextReward", &UITop::nextReward)
            .Field("panUnlocked", &UITop::panUnlocked)
            .Field("unlockIcon", &UITop::unlockIcon)
            .Field("stageExit", &UITop::stageExit)
            .Field("stageExitClose", &UITop::stageExitClose)
            .Field("jackpotChipPopup", &UITop::jackpotChipPopup)
            .Field("jackpotChipCloseButton", &UITop::jackpotChipCloseButton)
            .Field("chipPopupCount", &UITop::chipPopupCount)
            .Field("chipPopupToday", &UITop::chipPopupToday)
            .Field("defaultChipImage", &UITop::defaultChipImage)
            .Field("defaultChipPopupContent", &UITop::defaultChipPopupContent)
            .Field("defaultJpTimeContent", &UITop::defaultJpTimeContent)
            .Field("defaultJpChipFrame", &UITop::defaultJpChipFrame)
            .Field("noMoneyPopup", &UITop::noMoneyPopup)
            .Field("noMoneyCloseButton", &UITop::noMoneyCloseButton)
            .Field("topAni", &UITop::topAni)
            .Field("topIconAni", &UITop::topIconAni)
            .Field("topEffectAni", &UITop::topEffectAni)
            .Field("panLevelUp", &UITop::panLevelUp)
            .Field("levelupLevel", &UITop::levelupLevel)
            .Field("levelupBonus", &UITop::levelupBonus)
            .Field("levelupNext", &UITop::levelupNext)
            .Field("minNext", &UITop::minNext)
            .Field("layoutObj", &UITop::layoutObj)
            .Field("layoutPosObj", &UITop::layoutPosObj)
            .Field("layoutRateObj", &UITop::layoutRateObj)
            .Field("layoutRatePosObj", &UITop::layoutRatePosObj)
            .Field("layoutObjText", &UITop::layoutObjText)
            .Field("layoutObjCanvas", &UITop::layoutObjCanvas)
            .Field("layoutObjName", &UITop::layoutObjName)
            .Field("layoutBody", &UITop::layoutBody)
            .Field("leftFadeout", &UITop::leftFadeout)
            .Field("rightFadeout", &UITop::rightFadeout)
            .Field("boostWheel", &UITop::boostWheel)
            .Field("goldWheelClose", &UITop::goldWheelClose)
            .Field("goldWheelSpinButton", &UITop::goldWheelSpinButton)
            .Field("boostWheelAni", &UITop::boostWheelAni);
        b.Method("Init", &UITop::Init)
            .Method("Click_BtnHome", &UITop::Click_BtnHome)
            .Method("Click_Profile", &UITop::Click_Profile)
            .Method("Click_Vip", &UITop::Click_Vip)
            .Method("Click_BtnBuy", &UITop::Click_BtnBuy)
            .Method("Click_BtnDeal", &UITop::Click_BtnDeal)
            .Method("Click_BtnSale", &UITop::Click_BtnSale)
            .Method("CloseJackpotChipPopup", &UITop::CloseJackpotChipPopup)
            .Method("Click_ExpDetail_Area", &UITop::Click_ExpDetail_Area)
            .Method("Click_BtnOption", &UITop::Click_BtnOption)
            .Method("Click_MissionNotice", &UITop::Click_MissionNotice)
            .Method("Click_Mission", &UITop::Click_Mission)
            .Method("Lobby", &UITop::Lobby)
            .Method("CloseStageExit", &UITop::CloseStageExit)
            .Method("NoMoney_Click_Buy", &UITop::NoMoney_Click_Buy)
            .Method("NoMoney_Close", &UITop::NoMoney_Close)
            .Method("CloseLevUp", &UITop::CloseLevUp)
            .Method("OnLevelUpOpen", &UITop::OnLevelUpOpen)
            .Method("OnLevelUpClose", &UITop::OnLevelUpClose)
            .Method("ShowBoostPopup", &UITop::ShowBoostPopup)
            .Method("CloseWheel", &UITop::CloseWheel)
            .Method("BoostWheel", &UITop::BoostWheel)
            .Method("Ev_EndBoostWheel", &UITop::Ev_EndBoostWheel)
            .Method("EvTop_Layout", &UITop::EvTop_Layout);
    });
}

} // namespace Tarvo::Top
