#include "title_lobby/daily/Attend.h"

#include <cmath>
#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/analytics/AdData.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/RateSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/services/PurchaseService.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "title_lobby/lobbywheel/LobbyWheel.h"
#include "title_lobby/lotto/LottoGame.h"
#include "title_lobby/rewardact/RewardAct.h"
#include "top_bar/purchase/BuyButton.h"

namespace Tarvo::LobbyScene {

namespace {

constexpr float kIconRise = 71;
constexpr float kIconReadyY = 56;
constexpr float kIconHiddenY = -15;
constexpr int kCoinGetSound = 135;
constexpr float kStoreWaitSeconds = 10.0f;

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (T* x = c.get()) x->gameObject()->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& go, bool on) { Show(go.get(), on); }

template <class T>
engine::Ref<engine::GameObject> ObjectOf(const engine::Ref<T>& c) {
    T* x = c.get();
    return x ? engine::Ref<engine::GameObject>(x->gameObject()) : engine::Ref<engine::GameObject>{};
}

void SetAlpha(engine::GameObject* go, float a) {
    if (!go) return;
    if (auto* t = go->GetComponent<engine::Text>()) t->SetAlpha(a);
    if (auto* i = go->GetComponent<engine::Image>()) i->SetAlpha(a);
}

int LevelFactor(const Lib::GlobalData& gd) {
    return Lib::UtilNumber::GetLevelFactor(-1, gd.usr.uInfo.lev, gd.common.baseLevel);
}

engine::Routine WaitStore(Lib::GlobalData& gd) {
    if (platform::PurchaseService::Current().IsInitialized()) co_return;
    float waited = 0;
    while (!platform::PurchaseService::Current().IsInitialized() && waited < kStoreWaitSeconds) {
        co_await engine::NextFrame{};
        waited += engine::Time::unscaledDeltaTime();
    }
    if (auto* server = dynamic_cast<Lib::LocalHandler*>(gd.networkHandler.get())) server->SetPriceStr();
}

const Lib::BuyItemInfo* GoldLottoEntry(const Lib::GlobalData& gd, bool first) {
    if (!gd.sPackBuy.pay || !gd.sPackBuy.pay->goldLotto) return nullptr;
    const auto& set = *gd.sPackBuy.pay->goldLotto;
    const auto& list = first ? set.first : set.buy;
    if (!list.empty()) return &list.front();
    return set.buy.empty() ? nullptr : &set.buy.front();
}

} // namespace

// --- Pure rules ---

std::int64_t Attend::CollectDueMs(std::int64_t collectStTi, float periodSeconds) {
    return collectStTi * 1000 * 1000 +
           static_cast<std::int64_t>(std::llround(static_cast<double>(periodSeconds) * 1000.0));
}

std::string Attend::TimeText(double remainingSeconds) {
    const auto s = static_cast<std::int64_t>(std::max(0.0, remainingSeconds));
    return Lib::TextFormat::Format("{0:0}:{1:00}:{2:00}", s / 3600, (s / 60) % 60, s % 60);
}

std::string Attend::RewardText(const Lib::GlobalData& gd, int collectCnt, int bars) {
    const std::int64_t factor = LevelFactor(gd);
    if (collectCnt < bars - 1)
        return "<sprite index=0>" +
               Lib::UtilString::BigMoneyFormat(static_cast<std::int64_t>(gd.collect.coin) * factor, 5);
    std::string lang = gd.language;
    for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* format = lang == "ja" ? "最大<sprite index=0>{0}" : "max <sprite index=0>{0}";
    return Lib::TextFormat::Format(
        format, Lib::UtilString::BigMoneyFormat(static_cast<std::int64_t>(gd.baseSaveValue) * factor * 30, 4));
}

// --- Life ---

Lib::GlobalData& Attend::gd() {
    if (!gData) gData = Lib::GlobalData::Instance();
    return *gData.get();
}

int Attend::Bars() const { return timeBar.empty() ? gData.get()->collect.totalCnt : static_cast<int>(timeBar.size()); }

std::int64_t Attend::NowMs() const { return engine::Clock::UtcNowMs(); }

void Attend::Awake() {
    gData = Lib::GlobalData::Instance();
    maxDateTime = gd().collect.ti;
    transparent.a = 0;
    lottoPopup_ = std::make_unique<LottoPopup>(*this);
    lottoClosePopup_ = std::make_unique<LottoClosePopup>(*this);
    using Lib::EnumEvent;
    Lib::EventBag::AddListening(EnumEvent::Ev_Daily, this, &Attend::Ev_Daily);
    Lib::EventBag::AddListening(EnumEvent::Ev_AdClose, this, &Attend::Ev_AdClose);
    Lib::EventBag::AddListening(EnumEvent::Ev_EndLotto, this, &Attend::Ev_EndLotto);
    Lib::EventBag::AddListening(EnumEvent::Ev_GoldLotto, this, &Attend::Ev_GoldGame);
    if (!darkBack) darkBack = gd().darkBack;
    // The gold wheel's and gold lotto's purchases complete through the one purchase handler.
    if (Lib::BuyButton* buy = Lib::BuyButton::Current()) buy->Connect();
}

void Attend::OnDestroy() {
    // A popup entry of this component must not outlive it on the run-long stack.
    Lib::GlobalData* g = gData.get();
    if (!g) return;
    while (g->PeekPopup() == lottoClosePopup_.get() || g->PeekPopup() == lottoPopup_.get()) g->PopupRemove(false);
}

void Attend::ShowRewardIcon() {
    const bool lottoStep = Bars() == gd().usr.uExt.collectCnt + 1;
    Show(lottoObject, lottoStep);
    Show(coinObject, !lottoStep);
    engine::GameObject* shown = lottoStep ? lottoObject.get() : coinObject.get();
    collectRewardTrans = shown ? engine::Ref<engine::RectTransform>(shown->GetComponent<engine::RectTransform>())
                               : engine::Ref<engine::RectTransform>{};
}

void Attend::Start() {
    Lib::GlobalData& g = gd();
    Lib::UserExt& ext = g.usr.uExt;
    attendState = AttendState::Time;
    startTimeMs = ext.collectStTi * 1000 * 1000;
    const double elapsed = static_cast<double>(NowMs() - startTimeMs) / 1000.0;
    for (int i = 0; i < static_cast<int>(timeBar.size()); ++i) {
        engine::Image* bar = timeBar[static_cast<std::size_t>(i)].get();
        if (!bar) continue;
        if (i < ext.collectCnt) bar->SetFillAmount(1);
        else if (i == ext.collectCnt)
            bar->SetFillAmount(Lib::UtilMath::Divide(static_cast<float>(elapsed), maxDateTime, 0.0f));
    }
    ShowRewardIcon();
    if (ext.collectStTi == 0) {
        startTimeMs = NowMs();
        ext.collectStTi = CollectStTiOf(startTimeMs / 1000);
        Show(collectMent, false);
        Show(timeText, true);
        attendCor = StartCoroutine(AttendTime());
    } else if (NowMs() >= CollectDueMs(ext.collectStTi, maxDateTime)) {
        SetCollectable();
    } else {
        Show(collectMent, false);
        Show(timeText, true);
        attendCor = StartCoroutine(AttendTime());
    }
    collectCor = StartCoroutine(CollectText());
    if (g.sPackBuy.pay && g.sPackBuy.pay->goldLotto && !g.sPackBuy.pay->goldLotto->buy.empty())
        goldLottoProductId = g.sPackBuy.pay->goldLotto->buy.front().code;
}

void Attend::SetCollectable() {
    if (engine::RectTransform* r = collectRewardTrans.get()) r->SetAnchoredY(kIconReadyY);
    collectable = true;
    Show(backEffect, true);
    if (collectMent) {
        Show(collectMent, true);
        Show(timeText, false);
        if (engine::Text* t = timeText.get()) t->SetColor(transparent);
    } else if (engine::Text* t = timeText.get()) {
        t->SetText("Collect");
    }
    attendState = AttendState::Collect;
}

engine::Routine Attend::AttendTime() {
    engine::RectTransform* icon = collectRewardTrans.get();
    iconX_ = icon ? icon->anchoredPosition().x : 0;
    iconStartY_ = icon ? icon->anchoredPosition().y : 0;
    if (maxDateTime > 0) {
        Show(collectMent, false);
        Show(timeText, true);
        for (;;) {
            const double elapsed = static_cast<double>(NowMs() - startTimeMs) / 1000.0;
            const double remaining = static_cast<double>(maxDateTime) - elapsed;
            if (remaining <= 0) break;
            if (engine::RectTransform* r = collectRewardTrans.get())
                r->SetAnchoredY(iconStartY_ + kIconRise - static_cast<float>(remaining / maxDateTime) * kIconRise);
            if (engine::Text* t = timeText.get()) t->SetText(TimeText(remaining));
            const int cnt = gd().usr.uExt.collectCnt;
            if (static_cast<std::size_t>(cnt) < timeBar.size())
                if (engine::Image* bar = timeBar[static_cast<std::size_t>(cnt)].get())
                    bar->SetFillAmount(static_cast<float>(elapsed / maxDateTime));
            co_await engine::NextFrame{};
        }
    }
    SetCollectable();
    attendCor = {};
}

engine::Routine Attend::CollectText() {
    for (;;) {
        const float change = gd().collect.changeTi;
        co_await engine::WaitForSeconds(change);
        isShowMoney = true;
        if (engine::Text* t = moneyText.get()) t->SetText(RewardText(gd(), gd().usr.uExt.collectCnt, Bars()));
        const bool ready = collectable && collectMent;
        const engine::Ref<engine::GameObject> from = ready ? ObjectOf(collectMent) : ObjectOf(timeText);
        co_await CrossFade(ObjectOf(moneyText), from);
        co_await engine::WaitForSeconds(change);
        isShowMoney = false;
        co_await CrossFade(collectable && collectMent ? ObjectOf(collectMent) : ObjectOf(timeText),
                           ObjectOf(moneyText));
    }
}

engine::Routine Attend::CrossFade(engine::Ref<engine::GameObject> appear, engine::Ref<engine::GameObject> disappear) {
    Show(appear, true);
    for (float t = 0; t < 1; t += 2 * engine::Time::smoothDeltaTime()) {
        SetAlpha(appear.get(), t);
        SetAlpha(disappear.get(), 1 - t);
        co_await engine::NextFrame{};
    }
    SetAlpha(appear.get(), 1);
    SetAlpha(disappear.get(), 0);
    Show(disappear, false);
}

// --- Collect ---

void Attend::Collect() {
    if (!collectable) return;
    Lib::GlobalData& g = gd();
    Lib::UserExt& ext = g.usr.uExt;
    const int total = g.collect.totalCnt;
    if (ext.collectCnt < total - 1) {
        // A coin step: the server settles it before anything moves on.
        g.ty = 0;
        g.stepA = ext.collectCnt;
        g.stepB = 0;
        if (!RewardAct::Send(Lib::kActCollect)) {
            RewardAct::ShowRefusal();
            return;
        }
    }
    Lib::EventBag::Trigger(Lib::EnumEvent::EvMs_Collect);
    if (collectCor) StopCoroutine(collectCor);
    collectCor = {};
    if (!isShowMoney) {
        if (engine::Text* t = moneyText.get()) t->SetColor(engine::Color::white());
        if (engine::Text* t = timeText.get()) t->SetColor(transparent);
        if (engine::Image* i = collectMent.get()) i->SetColor(transparent);
        isShowMoney = true;
    }
    Show(backEffect, false);
    const bool lottoStep = total == ext.collectCnt + 1;
    if (!lottoStep) {
        Lib::AnimationEvent::param() = 0;
        coinPending_ = true;
        for (const auto& a : coinCollectAnim) Show(a, true);
        if (coinCollectAnim.empty()) CollectTopCoin(); // no animation to call it: credit at once
        StartReturn();
    }
    if (engine::RectTransform* r = collectRewardTrans.get()) {
        r->SetAnchoredY(kIconHiddenY);
        r->gameObject()->SetActive(false);
    }
    collectable = false;
    startTimeMs = NowMs();
    ext.collectStTi = CollectStTiOf(startTimeMs / 1000);
    if (!lottoStep) {
        ext.collectCnt += 1;
        ShowRewardIcon();
        attendState = AttendState::Time;
    } else {
        OpenDailyLotto();
    }
}

void Attend::CollectTopCoin() {
    // Exactly one credit per settled step, however many animation events reach here.
    if (!coinPending_) return;
    coinPending_ = false;
    Lib::GlobalData& g = gd();
    g.coinAniMoney = static_cast<std::int64_t>(g.collect.coin) * LevelFactor(g);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvCa_CoinDrop);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvTop_CoinAni);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvCa_NoCoinDrop);
}

void Attend::CoinCollectSound() { Lib::SoundManager::PlayCode(static_cast<Lib::PlayType>(kCoinGetSound)); }

void Attend::StartReturn() { StartCoroutine(ReturnCollect()); }

engine::Routine Attend::ReturnCollect() {
    co_await engine::NextFrame{}; // after the collect that started it has moved the cycle on
    if (!coinCollectAnim.empty()) {
        float length = 0;
        if (engine::Animator* a = coinCollectAnim.front().get()) length = a->GetCurrentAnimatorStateInfo(0).length;
        co_await engine::WaitForSeconds(length);
    }
    for (const auto& a : coinCollectAnim) Show(a, false);
    isShowMoney = false;
    const int cnt = gd().usr.uExt.collectCnt;
    if (static_cast<std::size_t>(cnt) < timeBar.size()) Show(timeBar[static_cast<std::size_t>(cnt)], true);
    ShowRewardIcon();
    co_await CrossFade(ObjectOf(timeText), ObjectOf(moneyText));
    if (attendCor) StopCoroutine(attendCor);
    if (collectCor) StopCoroutine(collectCor);
    attendCor = StartCoroutine(AttendTime());
    collectCor = StartCoroutine(CollectText());
}

engine::Routine Attend::NextCollect() { co_await engine::NextFrame{}; }

void Attend::ChangeCollectLevel() {
    Lib::UserExt& ext = gd().usr.uExt;
    ext.collectCnt = std::max(gd().collect.totalCnt - 1, 0);
    for (const auto& b : timeBar)
        if (engine::Image* i = b.get()) i->SetFillAmount(1);
    ShowRewardIcon();
    CollectComplete();
}

void Attend::CollectComplete() {
    startTimeMs = NowMs() - static_cast<std::int64_t>((static_cast<double>(maxDateTime) - 5.0) * 1000.0);
    if (!attendCor) attendCor = StartCoroutine(AttendTime());
}

void Attend::HideBars() {
    for (const auto& b : timeBar) Show(b, false);
}

// --- Daily flow ---

void Attend::Ev_Daily() {
    Lib::GlobalData& g = gd();
    const bool fromStage = g.preSceneState == Lib::EnumSceneState::Es_StageScene;
    if (!fromStage) {
        for (Lib::AdData& ad : g.adData) {
            if (ad.type != 1) continue;
            const int before = ad.viewCnt;
            ad.viewCnt = before - 1;
            if (before <= 0) continue;
            const auto text = g.adBundle ? g.adBundle->LoadText(ad.name) : std::nullopt;
            if (!text) {
                Lib::GlobalData::SendError(Lib::TextFormat::Format("popup ad {0} not exist.", ad.name));
                continue;
            }
            auto made = engine::SceneLoader::InstantiateText(*text, ad.name, popupAdParent.get());
            if (!made) {
                Lib::GlobalData::SendError(Lib::TextFormat::Format("popup ad {0} not exist.", ad.name));
                continue;
            }
            engine::GameObject* go = made.value();
            go->transform()->SetLocalScale({1, 1, 1});
            go->transform()->SetLocalPosition({0, 0, 0});
            go->SetActive(false);
            engine::Animator* ani = go->GetComponent<engine::Animator>();
            if (!ani) ani = go->AddComponent<engine::Animator>();
            adQueue.emplace_back(ani);
        }
    }
    bool rateOpened = false;
    // The flow waits for the rate-us popup to close; without one to open it would wait for ever, so the
    // question keeps for a visit that has it.
    if (!g.usr.uLoc.rateGet && g.rateSpinCnt >= g.evaluation.minSpin &&
        Lib::EventBag::ListenerCount(Lib::EnumEvent::EvPop_RateUs) > 0) {
        Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_RateUs);
        g.usr.uLoc.rateDay = Lib::UtilTime::DayLocal(0);
        g.isRateCheck = true;
        g.rateSpinCnt = 0;
        rateOpened = true;
    }
    if (g.addGiftCnt > 0 && giftNotiPopup) {
        adQueue.push_back(giftNotiPopup);
        if (engine::Text* t = giftCountNoti.get()) t->SetText(std::to_string(g.addGiftCnt));
        Lib::EventBag::Invoke(Lib::EnumEvent::EvBottom_GiftCount);
        g.addGiftCnt = 0;
    }
    if (!fromStage) Show(darkBack, true);
    if (g.timeOfferStart && platform::PurchaseService::Current().IsInitialized()) {
        g.timeOfferStart = false;
        Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_SaleCoin);
    }
    if (!rateOpened) Ev_AdClose();
}

void Attend::Ev_AdClose() {
    Lib::GlobalData& g = gd();
    LobbyWheel* w = wheel.get();
    const bool wheelDue = g.attend || g.usr.uExt.ownItem.Contains("dw");
    if (wheelDue && w && !w->dailyRefused && w->wheelState != LobbyWheel::WheelState::Wheel &&
        w->wheelState != LobbyWheel::WheelState::GoldWheel) {
        if (!g.isFirst) Show(darkBack, true);
        w->InitWheel();
        return;
    }
    if (!adQueue.empty()) {
        engine::Ref<engine::Animator> next = adQueue.front();
        adQueue.pop_front();
        if (engine::Animator* a = next.get()) a->gameObject()->SetActive(true);
        else Ev_AdClose(); // an advert gone meanwhile: the next one
        return;
    }
    Show(darkBack, false);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_Active);
    g.topState = static_cast<Lib::EnumTopState>(static_cast<int>(g.topState) &
                                                ~static_cast<int>(Lib::EnumTopState::Es_Popup));
}

void Attend::CloseGiftNoti() { StartCoroutine(GiftNotiClosing()); }

engine::Routine Attend::GiftNotiClosing() {
    if (engine::Animator* a = giftNotiPopup.get()) a->SetTrigger("disappear");
    co_await engine::WaitForEndOfFrame{};
    float length = 0;
    if (engine::Animator* a = giftNotiPopup.get()) length = a->GetCurrentAnimatorStateInfo(0).length;
    co_await engine::WaitForSeconds(length);
    Show(giftNotiPopup, false);
    Ev_AdClose();
}

// --- Lottos ---

void Attend::OpenDailyLotto() {
    Lib::GlobalData& g = gd();
    g.ty = 0;
    if (!RewardAct::Send(Lib::kActMiniGameStart)) {
        RewardAct::ShowRefusal();
        attendState = AttendState::Time;
        StartReturn();
        return;
    }
    attendState = AttendState::Lotto;
    Show(darkBack, true);
    Show(coinObject, true);
    g.topState = g.topState | Lib::EnumTopState::Es_Popup;
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_InActive);
    // The server has begun a new collect cycle.
    g.usr.uExt.collectCnt = 0;
    HideBars();
    LottoGame* board = lottoGame.get();
    if (!board) {
        // No board in the scene: the step ends as an unplayed board.
        attendState = AttendState::Time;
        StartReturn();
        return;
    }
    const int factor = LevelFactor(g);
    board->maxTry = g.lotto.cnt;
    board->sevenMoney = g.lotto.seven * factor;
    board->gemMoney = g.lotto.gem * factor;
    board->bonus.amount = g.lotto.bonus ? g.lotto.bonus->amount : 0;
    g.PushPopup(lottoPopup_.get());
    board->Init();
}

void Attend::Ev_EndLotto() {
    Lib::GlobalData& g = gd();
    if (attendState == AttendState::Lotto) {
        if (LottoGame* board = lottoGame.get()) board->Close();
        const int win = lottoGame ? lottoGame->winMoney : 0;
        const int chipsBefore = g.usr.uExt.chip;
        g.ty = 0;
        if (RewardAct::Send(Lib::kActMiniGameEnd)) {
            // The reply put the server's coins and chips into the record; the win is shown arriving.
            RewardAct::ShowArriving(win);
            if (g.usr.uExt.chip != chipsBefore) {
                g.evTop_ChipChange = g.usr.uExt.chip - chipsBefore;
                Lib::EventBag::Trigger(Lib::EnumEvent::EvTop_ChipChange);
            }
        } else {
            RewardAct::ShowRefusal();
        }
        StartCoroutine(GoldLottoOffer());
    } else if (attendState == AttendState::GoldLotto) {
        if (LottoGame* board = lottoGameGold.get()) board->Close();
        if (g.PeekPopup() == lottoPopup_.get()) g.PopupRemove(true);
        EndOfLotto();
        Show(lottoGameGoldDark, true);
        g.ty = 2;
        g.productType = "gl";
        // The reply counts the coins up itself; a refused one pays nothing and "cGl" stays owned.
        if (!RewardAct::Send(Lib::kActBoughtMiniGameEnd)) RewardAct::ShowRefusal();
        g.topState = static_cast<Lib::EnumTopState>(static_cast<int>(g.topState) &
                                                    ~static_cast<int>(Lib::EnumTopState::Es_Popup));
    }
}

void Attend::EndOfLotto() {
    gd().usr.uExt.collectCnt = 0;
    HideBars();
    StartReturn();
    attendState = AttendState::Time;
    Show(darkBack, false);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_Active);
}

engine::Routine Attend::GoldLottoOffer() {
    offerRunning_ = true;
    co_await WaitStore(gd());
    Lib::GlobalData& g = gd();
    if (!lottoGameGold) {
        // No gold board in this lobby: the visit goes on as after a board.
        if (g.PeekPopup() == lottoPopup_.get()) g.PopupRemove(true);
        EndOfLotto();
        g.topState = static_cast<Lib::EnumTopState>(static_cast<int>(g.topState) &
                                                    ~static_cast<int>(Lib::EnumTopState::Es_Popup));
        offerRunning_ = false;
        co_return;
    }
    if (const Lib::BuyItemInfo* buy = GoldLottoEntry(g, false))
        if (engine::Text* t = goldLottoPrice.get()) t->SetText(buy->price);
    attendState = AttendState::GoldLotto;
    const std::vector<int>& fir = g.usr.uRef.firBuy;
    const bool never = fir.size() <= 6 || Lib::UtilNumber::GetDigit(fir[6], 1, 0) == 0;
    Show(goldLottoFirstMark, never);
    Show(lottoGameGoldDark, true);
    LayGoldBoard(never);
    if (LottoGame* board = lottoGameGold.get()) {
        if (const Lib::BuyItemInfo* entry = GoldLottoEntry(g, never)) {
            board->bonus.amount = entry->boCnt;
            if (board->bonus.ty == 0) board->bonus.amount *= LevelFactor(g);
        }
        board->Init();
    }
    offerRunning_ = false;
}

void Attend::LayGoldBoard(bool neverBought) {
    Lib::GlobalData& g = gd();
    LottoGame* board = lottoGameGold.get();
    if (!board) return;
    const int factor = LevelFactor(g) * (neverBought ? 2 : 1);
    board->maxTry = g.goldLotto.cnt;
    board->gemMoney = g.goldLotto.gem * factor;
    board->sevenMoney = g.goldLotto.seven * factor;
    board->bonus.ty = g.goldLotto.bonus ? g.goldLotto.bonus->ty : 0;
}

void Attend::GoldGame() {
    if (goldLottoProductId.empty() || gd().usr.uExt.ownItem.Contains("cGl")) return;
    // The store keeps one listener: the purchase handler takes it back before the purchase starts.
    if (Lib::BuyButton* buy = Lib::BuyButton::Current()) buy->Connect();
    platform::PurchaseService::Current().Purchase(goldLottoProductId);
}

void Attend::Ev_GoldGame() {
    Lib::GlobalData& g = gd();
    if (attendState == AttendState::GoldLotto) {
        Show(lottoGameGoldDark, false);
        return;
    }
    // A bought board not finished: it comes back. Its product is paid by the settling act alone.
    attendState = AttendState::GoldLotto;
    const std::vector<int>& fir = g.usr.uRef.firBuy;
    const bool never = fir.size() <= 6 || Lib::UtilNumber::GetDigit(fir[6], 1, 0) == 0;
    LayGoldBoard(never);
    if (LottoGame* board = lottoGameGold.get()) {
        const int amount = g.goldLotto.bonus ? g.goldLotto.bonus->amount : 0;
        board->bonus.amount = (never ? 2 : 1) * amount * (board->bonus.ty == 0 ? LevelFactor(g) : 1);
    }
    Show(goldLottoFirstMark, never);
    if (const Lib::BuyItemInfo* buy = GoldLottoEntry(g, false))
        if (engine::Text* t = goldLottoPrice.get()) t->SetText(buy->price);
    LottoGame* board = lottoGameGold.get();
    if (!board) return;
    if (!g.usr.uExt.ownItem.Contains("cGl")) {
        board->Init();
        return;
    }
    if (!board->Import()) board->Init();
    Show(darkBack, true);
    Show(lottoGameGoldDark, false);
}

void Attend::Close() {
    Lib::GlobalData& g = gd();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    g.usr.uExt.collectCnt = 0;
    StartReturn();
    if (LottoGame* board = lottoGameGold.get()) board->Close();
    attendState = AttendState::Time;
    Show(darkBack, false);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_Active);
    g.PopupRemove(true);
    g.topState = static_cast<Lib::EnumTopState>(static_cast<int>(g.topState) &
                                                ~static_cast<int>(Lib::EnumTopState::Es_Popup));
}

void Attend::CloseLotto() {
    gd().PushPopup(lottoClosePopup_.get());
    Show(lottoClosePopup, true);
}

void Attend::CancelCloseLotto() {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    Show(lottoClosePopup, false);
    if (gd().PeekPopup() == lottoClosePopup_.get()) gd().PopupRemove(true);
}

void Attend::ExitLotto() {
    Lib::GlobalData& g = gd();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    Show(lottoClosePopup, false);
    if (g.PeekPopup() == lottoClosePopup_.get()) g.PopupRemove(true);
    g.usr.uExt.collectCnt = 0;
    StartReturn();
    if (LottoGame* board = lottoGame.get()) board->Close();
    if (g.PeekPopup() == lottoPopup_.get()) g.PopupRemove(true);
    attendState = AttendState::Time;
    Show(darkBack, false);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_Active);
    g.topState = static_cast<Lib::EnumTopState>(static_cast<int>(g.topState) &
                                                ~static_cast<int>(Lib::EnumTopState::Es_Popup));
}

void Attend::LottoPopup::ClosePopup() {
    if (engine::Button* b = attend_.lottoCloseButton.get()) b->onClick.Invoke();
    else attend_.CloseLotto();
}
void Attend::LottoPopup::DisablePopup() {
    if (LottoGame* board = attend_.lottoGame.get()) board->gameObject()->SetActive(false);
}
void Attend::LottoClosePopup::ClosePopup() {
    if (engine::Button* b = attend_.lottoCloseCancelButton.get()) b->onClick.Invoke();
    else attend_.CancelCloseLotto();
}
void Attend::LottoClosePopup::DisablePopup() { Show(attend_.lottoClosePopup, false); }

void RegisterAttend(engine::ComponentRegistry& registry) {
    registry.Register<Attend>("Attend", [](engine::ComponentBuilder<Attend>& b) {
        b.Field("timeText", &Attend::timeText)
            .Field("moneyText", &Attend::moneyText)
            .Field("collectMent", &Attend::collectMent)
            .Field("timeBar", &Attend::timeBar)
            .Field("coinObject", &Attend::coinObject)
            .Field("lottoObject", &Attend::lottoObject)
            .Field("coinCollectAnim", &Attend::coinCollectAnim)
            .Field("backEffect", &Attend::backEffect)
            .Field("popupAdParent", &Attend::popupAdParent)
            .Field("giftNotiPopup", &Attend::giftNotiPopup)
            .Field("giftCountNoti", &Attend::giftCountNoti)
            .Field("wheel", &Attend::wheel)
            .Field("lottoGame", &Attend::lottoGame)
            .Field("lottoGameGold", &Attend::lottoGameGold)
            .Field("lottoGameGoldDark", &Attend::lottoGameGoldDark)
            .Field("lottoClosePopup", &Attend::lottoClosePopup)
            .Field("goldLottoFirstMark", &Attend::goldLottoFirstMark)
            .Field("lottoCloseButton", &Attend::lottoCloseButton)
            .Field("lottoCloseCancelButton", &Attend::lottoCloseCancelButton)
            .Field("goldLottoPrice", &Attend::goldLottoPrice);
        b.Method("Collect", &Attend::Collect)
            .Method("CollectTopCoin", &Attend::CollectTopCoin)
            .Method("CoinCollectSound", &Attend::CoinCollectSound)
            .Method("CloseGiftNoti", &Attend::CloseGiftNoti)
            .Method("ChangeCollectLevel", &Attend::ChangeCollectLevel)
            .Method("CollectComplete", &Attend::CollectComplete)
            .Method("GoldGame", &Attend::GoldGame)
            .Method("Close", &Attend::Close)
            .Method("CloseLotto", &Attend::CloseLotto)
            .Method("CancelCloseLotto", &Attend::CancelCloseLotto)
            .Method("ExitLotto", &Attend::ExitLotto);
    });
}

} // namespace Tarvo::LobbyScene
