#pragma once
// The member definitions of the kernel's jackpot bid popup; included by the one source of each engine
// that instantiates it.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/stage/JackpotTimeData.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "stage_kernel/cycle/jackpot_time/JackpotBid.h"
#include "stage_kernel/cycle/jackpot_time/TimeLeftText.h"

namespace Tarvo::StageKernel {

namespace bid_detail {

inline void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->SetText(value);
}

inline void SetClickable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->SetInteractable(on);
}

inline void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* go = obj.get()) go->SetActive(on);
}

} // namespace bid_detail

using bid_detail::SetActive;
using bid_detail::SetClickable;
using bid_detail::SetText;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::HasFlag;

template <class Hub>
std::optional<std::string> JackpotBid<Hub>::PicturePath(const std::string& fbId) {
    if (fbId.size() < kFbIdMin || fbId.size() > kFbIdMax) return std::nullopt;
    if (!std::all_of(fbId.begin(), fbId.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return Lib::TextFormat::Format("/{0}/picture?type=large", platform::Url::Escape(fbId));
}

template <class Hub>
bool JackpotBid<Hub>::PictureUrlAllowed(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > 2048) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    const char host = url[scheme.size()];
    return host != '/' && host != '@' && host != ':';
}

template <class Hub>
engine::Sprite JackpotBid<Hub>::DefaultPortrait() const {
    return gData ? gData->defaultPortrait : engine::Sprite{};
}

template <class Hub>
void JackpotBid<Hub>::Awake() {
    gData = Lib::GlobalData::Instance();
    EventBag::AddListening(EnumEvent::EvJp_JpTimeEnd, this, &JackpotBid::EvJp_JpTimeEnd);
    EventBag::AddListening(EnumEvent::EvJp_JpTimeUpdate, this, &JackpotBid::EvJp_JpTimeUpdate);
    EventBag::AddListening(EnumEvent::EvJp_BidPopup, this, &JackpotBid::EvJp_BidPopup);
    EventBag::AddListening(EnumEvent::EvJp_Bid, this, &JackpotBid::EvJp_Bid);
    jpHelpPopup.popupani = helpPopup;
    jpHelpPopup.closeButton = helpPopupClose;
    if (!popupAni) popupAni = GetComponent<engine::Animator>();
}

template <class Hub>
void JackpotBid<Hub>::Start() {
    gameObject()->SetActive(false);
    transform()->SetLocalPosition({0, 0, 0});
}

template <class Hub>
void JackpotBid<Hub>::OnEnable() {
    StopTimer();
    timercor = StartCoroutine(TimerCor());
}

template <class Hub>
void JackpotBid<Hub>::OnApplicationPause(bool paused) {
    if (paused || !gameObject()->activeInHierarchy()) return;
    lefttime = std::max<std::int64_t>(endTime - engine::Clock::UnixSeconds(), 0);
}

template <class Hub>
void JackpotBid<Hub>::StopTimer() {
    if (timercor) StopCoroutine(timercor);
    timercor = {};
}

template <class Hub>
engine::Routine JackpotBid<Hub>::SendActNextFrame(int act) {
    co_await engine::NextFrame{};
    if (gData) Lib::SendAct(gData, act);
}

template <class Hub>
void JackpotBid<Hub>::EvJp_BidPopup() {
    if (!gData) return;
    if (HasFlag(gData->topState, Lib::EnumTopState::Es_Popup)) return;
    if (!sData) sData = Hub::Instance();
    if (!sData) return;
    gData->topState |= Lib::EnumTopState::Es_Popup;
    if (!Init()) {
        // No period for this stage and room class: nothing to bid on.
        gData->topState &= ~Lib::EnumTopState::Es_Popup;
        return;
    }
    SetActive(darkBack, true);
    gameObject()->SetActive(true);
    gData->PushPopup(this);
    StartCoroutine(SendActNextFrame(Lib::kActJackpotStanding));
}

template <class Hub>
bool JackpotBid<Hub>::Init() {
    const std::string key = Lib::TextFormat::Format("{0}:{1}", gData->selectSNo, sData->stageClassLevel);
    auto it = gData->jackpotTimeStages.find(key);
    if (it == gData->jackpotTimeStages.end()) return false;
    const Lib::JackpotTimeData record = it->second;

    const auto c = static_cast<std::size_t>(std::max(sData->stageClassLevel, 0));
    bidButtonValues.assign(betAmountText.size(), 0);
    for (std::size_t i = 0; i < betAmountText.size(); ++i) {
        if (c + i < betAmountSprites.size())
            if (engine::Image* face = betAmountText[i].get()) face->SetSprite(betAmountSprites[c + i]);
        if (c + i < bidValuesTotal.size()) bidButtonValues[i] = bidValuesTotal[c + i];
    }
    SetText(jackpotCoin, std::to_string(sData->jackpotTimeAmount));
    if (engine::Image* mine = myPortlait.get())
        mine->SetSprite(gData->userPortrait.name.empty() ? gData->defaultPortrait : gData->userPortrait);
    SetText(myBetText, "0");
    SetText(ownChipText, std::to_string(gData->usr.uExt.chip));
    EvJp_JpTimeUpdate();
    endTime = record.endTime;
    lefttime = std::max<std::int64_t>(endTime - engine::Clock::UnixSeconds(), 0);
    if (sData->jackpotTopUid == std::to_string(gData->usr.uInfo.uid)) {
        if (engine::Image* top = topPortlait.get()) top->SetSprite(gData->userPortrait);
    } else {
        RequestTopPortrait();
    }
    Click_Clear();
    SetClickable(SendBidButton, false);
    return true;
}

template <class Hub>
void JackpotBid<Hub>::RequestTopPortrait() {
    const auto path = PicturePath(sData->jackpotTopFbId);
    if (!path) {
        if (engine::Image* top = topPortlait.get()) top->SetSprite(DefaultPortrait());
        return;
    }
    engine::Ref<JackpotBid> self(this);
    platform::FacebookService::Current().Api(*path, [self](const platform::FacebookResult& reply) {
        if (JackpotBid* bid = self.get()) bid->SetPortlait(reply);
    });
}

template <class Hub>
void JackpotBid<Hub>::EvJp_JpTimeUpdate() {
    if (!sData) sData = Hub::Instance();
    if (!sData || !gData) return;
    if (sData->jackpotTopChanged) {
        SetText(topName, sData->jackpotTopName);
        RequestTopPortrait();
        Lib::SendAct(gData, Lib::kActJackpotStanding);
    }
    sData->jackpotTopChanged = false;
    SetText(topBet, std::to_string(sData->jackpotTopChip));
    SetText(myBetText, std::to_string(sData->jackpotMyBet));
    if (sData->jackpotRank < 1) {
        SetText(myRankText, "-");
        if (playerRank) {
            if (engine::Animator* a = playerAni.get()) a->SetTrigger("giveup");
            playerRank = false;
            SetClickable(giveUpButton, false);
        }
    } else {
        SetText(myRankText, std::to_string(sData->jackpotRank));
        if (!playerRank) {
            if (engine::Animator* a = playerAni.get()) a->SetTrigger("bet");
            playerRank = true;
            SetClickable(giveUpButton, true);
        }
    }
    if (sData->jackpotTopChip < sData->jackpotBetCount) SetClickable(SendBidButton, true);
    else Click_Clear();
}

template <class Hub>
void JackpotBid<Hub>::Click_Clear() {
    if (!sData) return;
    sData->jackpotBetCount = sData->jackpotTopChip;
    SetClickable(SendBidButton, false);
    SetText(betMoneyText, std::to_string(sData->jackpotBetCount));
}

template <class Hub>
void JackpotBid<Hub>::Click_Bid(int index) {
    if (!sData || !gData || index < 0 || static_cast<std::size_t>(index) >= bidButtonValues.size()) return;
    const int v = bidButtonValues[static_cast<std::size_t>(index)];
    const std::int64_t next = static_cast<std::int64_t>(sData->jackpotBetCount) + v;
    if (gData->usr.uExt.chip < next) return; // never past the chips owned
    sData->jackpotBetCount = static_cast<int>(next);
    SetClickable(SendBidButton, sData->jackpotTopChip < sData->jackpotBetCount);
    SetText(betMoneyText, std::to_string(sData->jackpotBetCount));
}

template <class Hub>
void JackpotBid<Hub>::Click_SendBid() {
    if (lefttime <= 0) return;
    SetClickable(SendBidButton, false);
    StartCoroutine(SendActNextFrame(Lib::kActJackpotBid));
}

template <class Hub>
void JackpotBid<Hub>::Click_GiveUp() {
    if (sData) sData->jackpotBetCount = 0;
    StartCoroutine(SendActNextFrame(Lib::kActJackpotGiveUp));
}

template <class Hub>
void JackpotBid<Hub>::EvJp_Bid() {
    EventBag::Trigger(EnumEvent::EvJp_JpTimeUpdate);
    Click_Clear();
}

template <class Hub>
void JackpotBid<Hub>::EvJp_JpTimeEnd() {
    if (!gameObject()->activeInHierarchy()) return;
    StopTimer();
    SetText(timeLeftText, "00:00");
}

template <class Hub>
engine::Routine JackpotBid<Hub>::TimerCor() {
    while (lefttime > 0) {
        lefttime -= 1;
        SetText(timeLeftText, TimeLeftText(lefttime));
        co_await engine::WaitForSeconds(1);
    }
    SetText(timeLeftText, "00:00");
    timercor = {};
}

template <class Hub>
void JackpotBid<Hub>::Click_Help() {
    if (!gData || HasFlag(gData->topState, Lib::EnumTopState::Es_Popup) || !helpPopup) return;
    gData->topState |= Lib::EnumTopState::Es_Popup;
    helpPopup->gameObject()->SetActive(true);
    helppopupActive = true;
    gData->PushPopup(&jpHelpPopup);
}

template <class Hub>
void JackpotBid<Hub>::CloseJackpotHelpPopup() {
    StartCoroutine(CloseHelpCor());
}

template <class Hub>
engine::Routine JackpotBid<Hub>::CloseHelpCor() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    if (engine::Animator* a = helpPopup.get()) a->Play("disappear");
    co_await engine::WaitForSeconds(1);
    if (gData && gData->PeekPopup() == &jpHelpPopup) gData->PopupRemove(true);
    helppopupActive = false;
    if (engine::Animator* a = helpPopup.get()) a->gameObject()->SetActive(false);
}

template <class Hub>
void JackpotBid<Hub>::Click_Close() {
    if (helppopupActive || !gameObject()->activeInHierarchy()) return;
    StopTimer();
    if (gData && gData->PeekPopup() == this) gData->PopupRemove(true);
    StartCoroutine(CloseCor());
}

template <class Hub>
engine::Routine JackpotBid<Hub>::CloseCor() {
    EventBag::Invoke(EnumEvent::EvSn_Button);
    SetActive(darkBack, false);
    if (engine::Animator* a = popupAni.get()) a->Play("disappear");
    co_await engine::WaitForSeconds(1);
    if (gData && gData->PeekPopup() == this) gData->PopupRemove(true);
    gameObject()->SetActive(false);
}

template <class Hub>
void JackpotBid<Hub>::DisablePopup() {
    gameObject()->SetActive(false);
}

template <class Hub>
void JackpotBid<Hub>::SetPortlait(const platform::FacebookResult& reply) {
    if (!reply.error.empty() || !reply.dictionary.is_object()) return;
    const auto& dict = reply.dictionary;
    auto picture = dict.find("picture");
    if (picture == dict.end() || !picture->is_object()) return;
    auto data = picture->find("data");
    if (data == picture->end() || !data->is_object()) return;
    if (auto s = data->find("is_silhouette"); s != data->end() && s->is_boolean() && s->get<bool>()) {
        if (engine::Image* top = topPortlait.get()) top->SetSprite(DefaultPortrait());
        return;
    }
    auto url = data->find("url");
    if (url == data->end() || !url->is_string()) return;
    const std::string address = url->get<std::string>();
    if (!PictureUrlAllowed(address)) {
        engine::Log::Warning("portrait address refused: not https");
        return;
    }
    StartCoroutine(Download(address));
}

template <class Hub>
engine::Routine JackpotBid<Hub>::Download(std::string url) {
    engine::Ref<JackpotBid> self(this);
    platform::HttpOptions options;
    options.timeoutMs = static_cast<int>(Lib::GlobalData::HTTPWaitTime * 1000);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().Get(url, options);
    if (!self || !done || !done->error().empty()) co_return; // a failed download changes nothing
    (void)ShowPictureBytes(done->text());
}

template <class Hub>
bool JackpotBid<Hub>::ShowPictureBytes(const std::string& bytes) {
    platform::PictureLimits limits;
    limits.maxBytes = kPictureMaxBytes;
    limits.maxWidth = 1024;
    limits.maxHeight = 1024;
    auto picture = platform::DecodePicture(bytes, "jackpotTopPortrait", limits);
    if (!picture) return false;
    topTexture_ = picture->texture;
    if (engine::Image* top = topPortlait.get()) top->SetSprite(picture->sprite);
    return true;
}

} // namespace Tarvo::StageKernel
