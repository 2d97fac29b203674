#include "title_lobby/lobbywheel/LobbyWheel.h"

#include <cmath>
#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/VipSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/services/PurchaseService.h"
#include "shared_ui/wheel/Wheel2.h"
#include "title_lobby/rewardact/RewardAct.h"
#include "top_bar/purchase/BuyButton.h"

namespace Tarvo::LobbyScene {

namespace {

// The store's start-up is awaited this long before an offer opens without prices.
constexpr float kStoreWaitSeconds = 10.0f;

void Trigger(const engine::Ref<engine::Animator>& a, const char* name) {
    if (engine::Animator* ani = a.get()) ani->SetTrigger(name);
}
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Interact(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* x = b.get()) x->SetInteractable(on);
}

// Waits frame by frame (bounded) until the store is ready; then the shop's prices are written again.
engine::Routine WaitStore(Lib::GlobalData& gd) {
    if (platform::PurchaseService::Current().IsInitialized()) co_return;
    float waited = 0;
    while (!platform::PurchaseService::Current().IsInitialized() && waited < kStoreWaitSeconds) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    if (auto* server = dynamic_cast<Lib::LocalHandler*>(gd.networkHandler.get())) server->SetPriceStr();
}

} // namespace

int LobbyWheel::FindSegment(const std::vector<int>& coinSlotPos, int pick, int segments) {
    const auto n = std::min(coinSlotPos.size(), static_cast<std::size_t>(std::max(segments, 0)));
    for (std::size_t i = 0; i < n; ++i)
        if (coinSlotPos[i] == pick) return static_cast<int>(i);
    return -1;
}

std::vector<int> LobbyWheel::Amounts(const Lib::WheelSetting& setting, int segments, int factor, bool doubled) {
    std::vector<int> out(static_cast<std::size_t>(std::max(segments, 0)), 0);
    for (std::size_t i = 0; i < out.size() && i < setting.coinSlotPos.size(); ++i) {
        const int slot = setting.coinSlotPos[i];
        if (slot < 0 || static_cast<std::size_t>(slot) >= setting.coinSlot.size()) continue;
        std::int64_t v = static_cast<std::int64_t>(setting.coinSlot[static_cast<std::size_t>(slot)]) * factor;
        if (doubled) v *= 2;
        out[i] = static_cast<int>(std::min<std::int64_t>(v, INT32_MAX));
    }
    return out;
}

std::vector<int> LobbyWheel::ResetWheelResults(const std::vector<int>& selCnt) {
    std::vector<int> out;
    for (std::size_t i = 0; i < selCnt.size(); ++i)
        for (int k = 0; k < selCnt[i]; ++k) out.push_back(static_cast<int>(i));
    Lib::UtilArray::Shuffle(out, 0, -1);
    return out;
}

std::int64_t LobbyWheel::ShownTotal(float multiplier, int amount) {
    return std::llround(static_cast<double>(multiplier * static_cast<float>(amount)));
}

std::int64_t LobbyWheel::CountedTotal(float multiplier, int amount) {
    return Lib::UtilNumber::TruncToLong(multiplier * static_cast<float>(amount));
}

Lib::GlobalData& LobbyWheel::gd() {
    if (!gData_) gData_ = Lib::GlobalData::Instance();
    return *gData_.get();
}

int LobbyWheel::Factor() {
    const Lib::GlobalData& g = gd();
    return Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
}

float LobbyWheel::VipMultiplier() {
    const Lib::GlobalData& g = gd();
    const int lev = g.usr.uExt.vLev;
    if (lev < 1 || static_cast<std::size_t>(lev) > g.vip.reward.size()) return 1.0f;
    return g.vip.reward[static_cast<std::size_t>(lev - 1)].dailyWheel;
}

bool LobbyWheel::NeverBoughtGold() {
    const std::vector<int>& fir = gd().usr.uRef.firBuy;
    return fir.size() <= 5 || Lib::UtilNumber::GetDigit(fir[5], 1, 0) == 0;
}

void LobbyWheel::Awake() {
    gData_ = Lib::GlobalData::Instance();
    Lib::EventBag::AddListening(Lib::EnumEvent::Ev_EndWheel, this, &LobbyWheel::Ev_EndWheel);
    Lib::EventBag::AddListening(Lib::EnumEvent::Ev_GoldWheel, this, &LobbyWheel::Ev_GoldWheel);
}

void LobbyWheel::Start() {
    const Lib::GlobalData& g = gd();
    if (g.sPackBuy.pay && g.sPackBuy.pay->goldWheel && !g.sPackBuy.pay->goldWheel->buy.empty())
        goldWheelProductId = g.sPackBuy.pay->goldWheel->buy.front().code;
}

void LobbyWheel::InitWheel() {
    wheelState = WheelState::Wheel;
    Lib::Wheel2* w = wheel.get();
    Lib::GlobalData& g = gd();
    const int segments = w ? static_cast<int>(w->amounts.size()) : static_cast<int>(g.dailyWheel.coinSlotPos.size());
    const std::vector<int> amounts = Amounts(g.dailyWheel, segments, Factor(), false);
    amounts_ = amounts;
    // The disc's looks draw from a clock-seeded sequence; the engine's own sequence goes on as before.
    engine::Random& rnd = engine::Engine::Get().random();
    const engine::Random::State saved = rnd.GetState();
    rnd.InitState(static_cast<std::int32_t>(engine::Clock::UtcNow().millisecond));
    if (w) {
        w->amounts = amounts;
        w->gameObject()->SetActive(true);
    }
    rnd.SetState(saved);
    const int* pick = g.usr.uExt.ownItem.Find("dw");
    landing_ = pick ? FindSegment(g.dailyWheel.coinSlotPos, *pick, segments) : -1;
    if (landing_ < 0) {
        // Nothing to land on: the day's pick stays owned for the server to settle another time.
        Lib::GlobalData::SendError(
            Lib::TextFormat::Format("daily wheel pick {0} shown by no segment", pick ? *pick : -1));
        if (w) w->gameObject()->SetActive(false);
        wheelState = WheelState::Time;
        dailyRefused = true;
        Lib::EventBag::Trigger(Lib::EnumEvent::Ev_AdClose);
        return;
    }
    if (w) w->Init(landing_);
    StartCoroutine(DailySpin());
}

engine::Routine LobbyWheel::DailySpin() {
    co_await engine::WaitForSeconds(1.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_InActive);
    Trigger(wheelAnimator, "start");
    co_await engine::WaitForSeconds(1.0f);
    co_await Lib::UtilRoutine::WaitPopup();
    gd().attend = false;
    if (Lib::Wheel2* w = wheel.get()) {
        w->spin = true;
        w->StartSpin();
    } else {
        Lib::EventBag::Trigger(Lib::EnumEvent::Ev_EndWheel); // a wheel without looks stops at once
    }
}

void LobbyWheel::Ev_EndWheel() {
    if (wheelState == WheelState::Wheel) StartCoroutine(DailyEnd());
    else if (wheelState == WheelState::GoldWheel) StartCoroutine(GoldEnd());
}

engine::Routine LobbyWheel::DailyEnd() {
    co_await engine::NextFrame{};
    Lib::GlobalData& g = gd();
    g.ty = 1;
    if (!RewardAct::Send(Lib::kActMiniGameEnd)) {
        // Refused: no day stamp and no prize; the pick stays for the next visit.
        RewardAct::ShowRefusal();
        dailyRefused = true;
        Trigger(wheelAnimator, "disappear");
        co_await engine::WaitForSeconds(1.0f);
        if (Lib::Wheel2* w = wheel.get()) w->gameObject()->SetActive(false);
        wheelState = WheelState::Time;
        co_await Lib::UtilRoutine::WaitPopup();
        Lib::EventBag::Invoke(Lib::EnumEvent::Ev_AdClose);
        co_return;
    }
    g.usr.uExt.dwDay = Lib::UtilTime::DayLocal(0);
    Lib::UtilPrefs::SetInt(Lib::GlobalData::kFirstKey, 1);
    const float multi = VipMultiplier();
    const Lib::Wheel2* w = wheel.get();
    const int amount = LandingAmount();
    if (engine::Text* t = wheelResultText.get()) {
        const bool label = w && static_cast<std::size_t>(landing_) < w->numbers.size() &&
                           w->numbers[static_cast<std::size_t>(landing_)];
        t->SetText(label ? w->numbers[static_cast<std::size_t>(landing_)]->text()
                         : Lib::UtilString::MoneyFormat(amount));
    }
    if (engine::Text* t = vipBonusText.get()) t->SetText(Lib::TextFormat::Format("{0:N1}", multi));
    if (engine::Text* t = totalResultText.get()) {
        const std::int64_t total = ShownTotal(multi, amount);
        t->SetText(Lib::UtilString::NumberFormat(
            total, Lib::UtilNumber::FindWheelCutGrade(static_cast<float>(total), -1), true));
    }
    resultClosing_ = false;
    if (engine::Animator* r = wheelResult.get()) r->gameObject()->SetActive(true);
    else Click_WheelResult(); // no popup to close: the result goes on by itself
}

void LobbyWheel::Click_WheelResult() {
    if (resultClosing_ || wheelState != WheelState::Wheel) return;
    resultClosing_ = true;
    StartCoroutine(ResultClosing());
}

engine::Routine LobbyWheel::ResultClosing() {
    RewardAct::ShowArriving(CountedTotal(VipMultiplier(), LandingAmount()));
    Trigger(wheelAnimator, "disappear");
    if (engine::Animator* r = wheelResult.get()) r->SetTrigger("disappear");
    co_await engine::WaitForSeconds(1.0f);
    if (engine::Animator* r = wheelResult.get()) r->gameObject()->SetActive(false);
    if (Lib::Wheel2* ww = wheel.get()) ww->gameObject()->SetActive(false);
    wheelState = WheelState::GoldWheel;
    co_await WaitStore(gd());
    Lib::GlobalData& g = gd();
    if (g.isFirst) {
        g.isFirst = false;
        Lib::UtilPrefs::SetInt(Lib::GlobalData::kFirstKey, 1);
    }
    if (g.isTutorial) {
        wheelState = WheelState::Wheel;
        Lib::EventBag::Invoke(Lib::EnumEvent::Ev_AdClose);
    } else {
        StartCoroutine(InitGoldWheel());
    }
}

engine::Routine LobbyWheel::InitGoldWheel() {
    Lib::GlobalData& g = gd();
    if (engine::Text* t = goldWheelPriceText.get()) {
        if (g.sPackBuy.pay && g.sPackBuy.pay->goldWheel && !g.sPackBuy.pay->goldWheel->buy.empty())
            t->SetText(g.sPackBuy.pay->goldWheel->buy.front().price);
    }
    wheelState = WheelState::GoldWheel;
    Interact(goldWheelClose, true);
    const bool never = NeverBoughtGold();
    Lib::Wheel2* w = goldWheel.get();
    if (w) w->isGoldWheel = false; // both lobby wheels end with Ev_EndWheel
    const int segments = w ? static_cast<int>(w->amounts.size()) : static_cast<int>(g.goldWheel.coinSlotPos.size());
    amounts_ = Amounts(g.goldWheel, segments, Factor(), never);
    if (w) {
        w->amounts = amounts_;
        w->gameObject()->SetActive(true);
    }
    Show(goldWheelFirstMark.get(), never);
    if (const int* owned = g.usr.uExt.ownItem.Find("cGw")) {
        Interact(goldWheelClose, false);
        Interact(goldWheelBuy, false);
        landing_ = FindSegment(g.goldWheel.coinSlotPos, *owned, segments);
        if (w) w->Init(std::max(landing_, 0));
        Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_InActive);
        Trigger(goldWheelAnimator, "start");
        co_await engine::WaitForSeconds(1.0f);
        Trigger(goldWheelAnimator, "next");
        SpinGold();
        co_return;
    }
    if (w) w->Init(0);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_InActive);
    Trigger(goldWheelAnimator, "start");
    co_await engine::NextFrame{};
    Trigger(goldWheelAnimator, "next");
}

int LobbyWheel::LandingAmount() const {
    return landing_ >= 0 && static_cast<std::size_t>(landing_) < amounts_.size()
               ? amounts_[static_cast<std::size_t>(landing_)]
               : 0;
}

void LobbyWheel::SpinGold() {
    if (Lib::Wheel2* w = goldWheel.get()) {
        w->spin = true;
        w->StartSpin();
    } else {
        Lib::EventBag::Trigger(Lib::EnumEvent::Ev_EndWheel);
    }
}

void LobbyWheel::GoldWheelStart() {
    if (goldWheelProductId.empty() || gd().usr.uExt.ownItem.Contains("cGw")) return;
    // The store keeps one listener: the purchase handler takes it back before the purchase starts.
    if (Lib::BuyButton* buy = Lib::BuyButton::Current()) buy->Connect();
    platform::PurchaseService::Current().Purchase(goldWheelProductId);
}

void LobbyWheel::Ev_GoldWheel() {
    if (wheelState != WheelState::GoldWheel) {
        // A bought wheel left unspun: it opens and spins at once. Its product is paid by the settling act
        // alone, never on the device beforehand.
        StartCoroutine(InitGoldWheel());
        return;
    }
    goldWheelPay = true;
    if (!goldWheelCor) goldWheelCor = StartCoroutine(GoldPlay());
}

engine::Routine LobbyWheel::GoldPlay() {
    co_await engine::WaitUntil([this] { return goldWheelPay; });
    goldWheelCor = {};
    goldWheelPay = false;
    Lib::GlobalData& g = gd();
    const int* owned = g.usr.uExt.ownItem.Find("cGw");
    Lib::Wheel2* w = goldWheel.get();
    const int segments = w ? static_cast<int>(w->amounts.size()) : static_cast<int>(g.goldWheel.coinSlotPos.size());
    landing_ = owned ? FindSegment(g.goldWheel.coinSlotPos, *owned, segments) : -1;
    if (w) w->Init(std::max(landing_, 0));
    Interact(goldWheelClose, false);
    Interact(goldWheelBuy, false);
    SpinGold();
}

engine::Routine LobbyWheel::GoldEnd() {
    co_await engine::NextFrame{};
    Lib::GlobalData& g = gd();
    g.ty = 1;
    g.productType = "gw";
    // The reply counts the prize up itself; a refused one pays nothing and "cGw" stays for next time.
    if (!RewardAct::Send(Lib::kActBoughtMiniGameEnd)) RewardAct::ShowRefusal();
    co_await engine::WaitForSeconds(1.0f);
    Trigger(goldWheelAnimator, "disappear");
    co_await engine::WaitForSeconds(1.0f);
    if (Lib::Wheel2* w = goldWheel.get()) w->gameObject()->SetActive(false);
    co_await Lib::UtilRoutine::WaitPopup();
    wheelState = WheelState::Wheel;
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_AdClose);
}

engine::Routine LobbyWheel::GoldWheelButton() {
    while (wheelState == WheelState::GoldWheel) {
        const engine::Input& in = engine::Engine::Get().input();
        if (in.GetMouseButtonDown(0)) {
            engine::GameObject* hit = engine::Physics2D::Raycast(in.mousePosition());
            engine::GameObject* close = goldWheelClose ? goldWheelClose->gameObject() : nullptr;
            if (hit && hit == goldWheelSpinButton.get()) GoldWheelStart();
            else if (hit && hit == close) CloseWheel();
        }
        co_await engine::NextFrame{};
    }
}

void LobbyWheel::CloseWheel() {
    if (wheelState != WheelState::GoldWheel) return;
    if (goldWheelCor) StopCoroutine(goldWheelCor);
    goldWheelCor = {};
    Trigger(goldWheelAnimator, "disappear");
    wheelState = WheelState::Wheel;
    StartCoroutine(Closing());
}

engine::Routine LobbyWheel::Closing() {
    co_await engine::WaitForSeconds(1.0f);
    if (Lib::Wheel2* w = goldWheel.get()) w->gameObject()->SetActive(false);
    co_await Lib::UtilRoutine::WaitPopup();
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_AdClose);
}

void RegisterLobbyWheel(engine::ComponentRegistry& registry) {
    registry.Register<LobbyWheel>("LobbyWheel", [](engine::ComponentBuilder<LobbyWheel>& b) {
        b.Field("wheel", &LobbyWheel::wheel)
            .Field("goldWheel", &LobbyWheel::goldWheel)
            .Field("wheelAnimator", &LobbyWheel::wheelAnimator)
            .Field("goldWheelAnimator", &LobbyWheel::goldWheelAnimator)
            .Field("wheelResult", &LobbyWheel::wheelResult)
            .Field("wheelResultText", &LobbyWheel::wheelResultText)
            .Field("vipBonusText", &LobbyWheel::vipBonusText)
            .Field("totalResultText", &LobbyWheel::totalResultText)
            .Field("buyWheelButton", &LobbyWheel::buyWheelButton)
            .Field("goldWheelClose", &LobbyWheel::goldWheelClose)
            .Field("goldWheelBuy", &LobbyWheel::goldWheelBuy)
            .Field("goldWheelSpinButton", &LobbyWheel::goldWheelSpinButton)
            .Field("goldWheelFirstMark", &LobbyWheel::goldWheelFirstMark)
            .Field("goldWheelPriceText", &LobbyWheel::goldWheelPriceText);
        b.Method("Click_WheelResult", &LobbyWheel::Click_WheelResult)
            .Method("GoldWheelStart", &LobbyWheel::GoldWheelStart)
            .Method("CloseWheel", &LobbyWheel::CloseWheel);
    });
}

} // namespace Tarvo::LobbyScene
