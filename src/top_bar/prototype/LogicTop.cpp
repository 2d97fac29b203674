#include "top_bar/prototype/LogicTop.h"

#include <algorithm>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/text/TextFormat.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

const char* FlagName(EnumTopState f) {
    switch (f) {
    case EnumTopState::Es_ExpDetail: return "Es_ExpDetail";
    case EnumTopState::Es_LevelUp: return "Es_LevelUp";
    case EnumTopState::Es_Unlocked: return "Es_Unlocked";
    case EnumTopState::Es_Option: return "Es_Option";
    default: return "Es_None";
    }
}

} // namespace

float LogicTop::CoinDuration(float delta, float betMoney, float bigRate, float megaRate) {
    if (delta < betMoney * bigRate) return 1.0f;
    if (delta < betMoney * megaRate) return 1.5f;
    return 2.0f;
}

std::string LogicTop::CoinText(float value) { return Lib::TextFormat::Format("{0:0,0}", value); }

void LogicTop::Start() {
    ViewInit();
    EventRegister();
}

void LogicTop::Init() {
    ViewInit();
    EventRegister();
}

void LogicTop::EventRegister() {
    EventBag::AddListening(EnumEvent::EvTop_CoinChange, this, &LogicTop::EvTop_CoinChange);
    EventBag::AddListening(EnumEvent::EvTop_ExpChange, this, &LogicTop::EvTop_ExpChange);
    EventBag::AddListening(EnumEvent::EvPop_CoinShort, this, &LogicTop::EvPop_CoinShort);
}

void LogicTop::ViewInit() {
    const GlobalData& g = Gd();
    if (g.enumSceneState == Lib::EnumSceneState::Es_LobbyScene) Show(btnLobby, false);
    if (g.enumSceneState == Lib::EnumSceneState::Es_StageScene) Show(btnHome, false);
    ShowCoin(static_cast<float>(g.usr.uInfo.coin));
    Show(btnSale, false);
    if (expProgressSt && expProgressEn) {
        expProgressWidth = expProgressEn->localPosition().x - expProgressSt->localPosition().x;
    }
    if (txtLevel) txtLevel->SetText(Lib::TextFormat::Format("{0}", g.usr.uInfo.lev));
    expNow = static_cast<float>(g.usr.uInfo.exp);
    DrawExp(expNow);
}

void LogicTop::ShowCoin(float value) {
    if (txtMoney) txtMoney->SetText(CoinText(value));
}

void LogicTop::EvTop_CoinChange() {
    GlobalData& g = Gd();
    const float d = g.evTop_CoinChange;
    g.evTop_CoinChange = 0;
    const float coins = static_cast<float>(g.usr.uInfo.coin);
    coinEn = coins + d;
    if (bCoinChange) {
        StopCoroutine(coinRoutine_);
        coinSt = coinNow;
    } else {
        coinSt = coinNow = coins;
    }
    const float duration = CoinDuration(coinEn - coinSt, g.betMoney, g.payBigWinRate, g.payMegaWinRate);
    bCoinChange = true;
    coinRoutine_ = StartCoroutine(CoinCount(duration));
}

engine::Routine LogicTop::CoinCount(float duration) {
    const float delta = coinEn - coinSt;
    float elapsed = 0;
    for (;;) {
        const float dt = engine::Time::deltaTime();
        elapsed += dt;
        if (elapsed >= duration) {
            coinNow = coinEn;
            ShowCoin(coinEn);
            break;
        }
        coinNow += delta * dt / duration;
        ShowCoin(coinNow);
        co_await engine::NextFrame{};
    }
    bCoinChange = false;
}

void LogicTop::EvTop_ExpChange() {
    GlobalData& g = Gd();
    const float d = static_cast<float>(g.evTop_ExpChange);
    g.evTop_ExpChange = 0;
    expEn = static_cast<float>(g.usr.uInfo.exp);
    if (bExpChange) {
        StopCoroutine(expRoutine_);
    } else {
        expSt = expNow = expEn - d;
    }
    bExpChange = true;
    expRoutine_ = StartCoroutine(ExpCount());
}

engine::Routine LogicTop::ExpCount() {
    for (;;) {
        expNow += 150 * engine::Time::deltaTime();
        if (expNow >= expEn) {
            if (expNow >= expNext) LevelUp();
            DrawExp(expEn);
            break;
        }
        if (expNow >= expNext) LevelUp();
        DrawExp(expNow);
        co_await engine::NextFrame{};
    }
    bExpChange = false;
}

void LogicTop::LevelUp() {
    GlobalData& g = Gd();
    g.usr.uInfo.lev += 1;
    g.usr.uInfo.exp -= static_cast<std::int64_t>(expNext);
    expSt = expNow = 0;
    expEn -= expNext;
    if (txtLevel) txtLevel->SetText(Lib::TextFormat::Format("{0}", g.usr.uInfo.lev));
    if (Lib::UtilEnum::HasState(topState, EnumTopState::Es_ExpDetail)) ClosePanel(EnumTopState::Es_ExpDetail);
    topState = topState | EnumTopState::Es_LevelUp;
    Show(panLevelUp, true);
    HoldPanel(EnumTopState::Es_LevelUp, 3);
}

void LogicTop::DrawExp(float value) {
    const float r = expNow / expNext;
    if (txtExpPercent) txtExpPercent->SetText(Lib::TextFormat::Format("{0:P0}", r - 0.005f));
    if (expProgressSt) expProgressSt->SetSizeDelta({r * expProgressWidth, expProgressSt->sizeDelta().y});
    if (particle) {
        engine::Transform* t = particle->transform();
        const float x = (expProgressSt ? expProgressSt->localPosition().x : 0) + r * expProgressWidth;
        t->SetLocalPosition({x, t->localPosition().y, t->localPosition().z});
        auto& m = particle->main();
        m.startLifetime = particleDefaultLifeTime + r * particleLifeTime;
        m.startSpeed = particleDefaultSpeed + r * particleMaxSpeed;
        m.maxParticles = particleDefaultCnt + static_cast<int>(r * static_cast<float>(particleMaxCnt));
    }
    if (Lib::UtilEnum::HasState(topState, EnumTopState::Es_ExpDetail) && txtExpRemain) {
        txtExpRemain->SetText(Lib::TextFormat::Format("{0:0,0}", expNext - value));
    }
}

void LogicTop::HoldPanel(EnumTopState flag, float seconds) {
    if (bPopStay) StopCoroutine(holdRoutine_);
    bPopStay = true;
    holdRoutine_ = StartCoroutine(PanelHold(flag, seconds));
}

engine::Routine LogicTop::PanelHold(EnumTopState flag, float seconds) {
    float held = 0;
    while (held < seconds) {
        co_await engine::NextFrame{};
        held += engine::Time::deltaTime();
    }
    bPopStay = false;
    ClosePanel(flag);
}

void LogicTop::ClosePanel(EnumTopState flag) {
    if (bPopStay) {
        StopCoroutine(holdRoutine_);
        bPopStay = false;
    }
    topState = topState & ~flag;
    if (flag == EnumTopState::Es_Unlocked) Show(panUnlocked, false);
    if (flag == EnumTopState::Es_LevelUp) Show(panLevelUp, false);
    if (flag == EnumTopState::Es_ExpDetail) Show(panExpDetail, false);
    engine::Log::Info(std::string("close : ") + FlagName(flag));
}

void LogicTop::Click_ExpDetail_Area() {
    if (Lib::UtilEnum::HasState(topState, EnumTopState::Es_ExpDetail)) {
        ClosePanel(EnumTopState::Es_ExpDetail);
        return;
    }
    topState = topState | EnumTopState::Es_ExpDetail;
    const float left = bExpChange ? expNext - expNow : expNext - static_cast<float>(Gd().usr.uInfo.exp);
    if (txtExpRemain) txtExpRemain->SetText(Lib::TextFormat::Format("{0:0,0}", left));
    Show(panExpDetail, true);
    HoldPanel(EnumTopState::Es_ExpDetail, 5);
}

void LogicTop::Click_BtnOption() {
    if (Lib::UtilEnum::HasState(topState, EnumTopState::Es_Option)) topState = topState & ~EnumTopState::Es_Option;
    else topState = topState | EnumTopState::Es_Option;
    Show(panOption, Lib::UtilEnum::HasState(topState, EnumTopState::Es_Option));
}

void LogicTop::EvPop_CoinShort() {
    // The counter's shake, from its start.
    if (aniMoney) aniMoney->Play(aniMoney->GetCurrentAnimatorStateInfo(0).shortNameHash, 0, 0.0f);
}

void LogicTop::Click_BtnLobby() { engine::Engine::Get().scenes().LoadScene("lobbyTemp"); }

// --- Test panel ---

void LogicTopTest::Coin(int amount) {
    GlobalData& g = Gd();
    g.usr.uInfo.coin += amount;
    g.evTop_CoinChange = static_cast<float>(amount);
    EventBag::Trigger(EnumEvent::EvTop_CoinChange);
}

void LogicTopTest::ExpAdd() {
    GlobalData& g = Gd();
    g.usr.uInfo.exp += 100;
    g.evTop_ExpChange = 100;
    EventBag::Trigger(EnumEvent::EvTop_ExpChange);
}

void LogicTopTest::CoinShort() { EventBag::Trigger(EnumEvent::EvPop_CoinShort); }
void LogicTopTest::SpinStart() { EventBag::Trigger(EnumEvent::EvSpinBar_SpinStart); }
void LogicTopTest::SpinEnd() { EventBag::Trigger(EnumEvent::EvSpinBar_SpinEnd); }
void LogicTopTest::PayoutAdd() { EventBag::Trigger(EnumEvent::EvSpinBar_PayoutAdd); }
void LogicTopTest::PayoutEnd() { EventBag::Trigger(EnumEvent::EvSpinBar_PayoutEnd); }
void LogicTopTest::MentAdd() { EventBag::Trigger(EnumEvent::EvSpinBar_MentAdd); }
void LogicTopTest::MentEnd() { EventBag::Trigger(EnumEvent::EvSpinBar_MentEnd); }

void RegisterLogicTop(engine::ComponentRegistry& registry) {
    registry.Register<LogicTop>("LogicTop", [](engine::ComponentBuilder<LogicTop>& b) {
        b.Field("btnHome", &LogicTop::btnHome)
            .Field("btnLobby", &LogicTop::btnLobby)
            .Field("btnBuy", &LogicTop::btnBuy)
            .Field("btnSale", &LogicTop::btnSale)
            .Field("txtMoney", &LogicTop::txtMoney)
            .Field("aniMoney", &LogicTop::aniMoney)
            .Field("txtLevel", &LogicTop::txtLevel)
            .Field("txtExpPercent", &LogicTop::txtExpPercent)
            .Field("txtExpRemain", &LogicTop::txtExpRemain)
            .Field("expProgressSt", &LogicTop::expProgressSt)
            .Field("expProgressEn", &LogicTop::expProgressEn)
            .Field("particle", &LogicTop::particle)
            .Field("panLevelUp", &LogicTop::panLevelUp)
            .Field("panUnlocked", &LogicTop::panUnlocked)
            .Field("panExpDetail", &LogicTop::panExpDetail)
            .Field("panOption", &LogicTop::panOption)
            .Field("expNext", &LogicTop::expNext);
        b.Method("Click_BtnLobby", &LogicTop::Click_BtnLobby)
            .Method("Click_ExpDetail_Area", &LogicTop::Click_ExpDetail_Area)
            .Method("Click_BtnOption", &LogicTop::Click_BtnOption)
            .Method("Click_BtnHome", &LogicTop::Click_BtnHome)
            .Method("Click_BtnBuy", &LogicTop::Click_BtnBuy)
            .Method("Click_BtnSale", &LogicTop::Click_BtnSale);
    });
    registry.Register<LogicTopTest>("LogicTopTest", [](engine::ComponentBuilder<LogicTopTest>& b) {
        b.Method("CoinUp", &LogicTopTest::CoinUp)
            .Method("CoinUpBig", &LogicTopTest::CoinUpBig)
            .Method("CoinUpMega", &LogicTopTest::CoinUpMega)
            .Method("CoinDown", &LogicTopTest::CoinDown)
            .Method("ExpAdd", &LogicTopTest::ExpAdd)
            .Method("CoinShort", &LogicTopTest::CoinShort)
            .Method("SpinStart", &LogicTopTest::SpinStart)
            .Method("SpinEnd", &LogicTopTest::SpinEnd)
            .Method("PayoutAdd", &LogicTopTest::PayoutAdd)
            .Method("PayoutEnd", &LogicTopTest::PayoutEnd)
            .Method("MentAdd", &LogicTopTest::MentAdd)
            .Method("MentEnd", &LogicTopTest::MentEnd);
    });
    registry.Register<ExpGen>("ExpGen");
}

} // namespace Tarvo::Top
