#pragma once
// The popup in which the player bids chips for the prize of a timed jackpot: the prize, the top bidder
// (portrait, name, bid), the player's bid, rank and chips, and the time left. A bid is composed from the
// top bid upwards in fixed steps (one step higher per room class) and never past the chips owned. Only
// the socket act client opens it (EvJp_BidPopup) and answers its acts. The parameter names the engine's
// stage data hub, which holds the bid state.
//
// Portraits of other players: a top bidder's Facebook id reaches the graph only as a bounded run of
// digits, and the picture it answers is fetched over HTTPS only, size-limited and decoded as a picture
// only; anything else shows the default portrait.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/ActId.h"
#include "core/store/IPopup.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/net/Picture.h"
#include "platform/services/FacebookService.h"

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel {

class JackpotHelpPopup : public Lib::IPopup {
public:
    engine::Ref<engine::Animator> popupani;
    engine::Ref<engine::Button> closeButton;
    void ClosePopup() override;
    void DisablePopup() override;
};

template <class Hub>
class JackpotBid : public engine::Component, public Lib::IPopup {
public:
    // The acts it sends, by their numbers (named in core/events/ActId.h).
    static constexpr int kAct17100 = Lib::kActJackpotBid, kAct17300 = Lib::kActJackpotStanding,
                         kAct17400 = Lib::kActJackpotGiveUp;
    // A Facebook user id: digits only, of this length.
    static constexpr std::size_t kFbIdMin = 9, kFbIdMax = 20;
    static constexpr std::size_t kPictureMaxBytes = 1u << 20;

    Lib::GlobalData* gData = nullptr;
    Hub* sData = nullptr;
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Animator> helpPopup;
    engine::Ref<engine::Button> helpPopupClose;
    engine::Ref<engine::Text> jackpotCoin;
    engine::Ref<engine::Image> topPortlait;
    engine::Ref<engine::Text> topName, topBet;
    engine::Ref<engine::Image> myPortlait;
    engine::Ref<engine::Text> myBetText, ownChipText, betMoneyText, timeLeftText, myRankText;
    std::vector<engine::Ref<engine::Image>> betAmountText;
    std::vector<engine::Sprite> betAmountSprites;
    engine::Ref<engine::Button> SendBidButton, giveUpButton;
    std::vector<int> bidButtonValues;
    std::vector<int> bidValuesTotal{1, 5, 10, 50, 100, 500};
    bool helppopupActive = false;
    engine::RoutineHandle timercor;
    std::int64_t lefttime = 0; // seconds
    std::int64_t endTime = 0;  // unix seconds
    engine::Ref<engine::Animator> popupAni;
    engine::Ref<engine::Animator> playerAni;
    JackpotHelpPopup jpHelpPopup;
    bool playerRank = false;
    bool isquitting = false;

    // The graph path of a Facebook user's picture; none for an id that is not a bounded run of digits.
    [[nodiscard]] static std::optional<std::string> PicturePath(const std::string& fbId);
    // Whether a picture address from a reply may be fetched.
    [[nodiscard]] static bool PictureUrlAllowed(const std::string& url);

    void EvJp_BidPopup();
    void EvJp_JpTimeUpdate();
    void EvJp_Bid();
    void EvJp_JpTimeEnd();
    void Click_Bid(int index);
    void Click_Clear();
    void Click_SendBid();
    void Click_GiveUp();
    void Click_Help();
    void Click_Close();
    void CloseJackpotHelpPopup();
    void ClosePopup() override { Click_Close(); }
    void DisablePopup() override;
    // The graph's answer for the top bidder's picture.
    void SetPortlait(const platform::FacebookResult& reply);
    // Shows downloaded bytes as the top portrait when they decode as a picture; false otherwise.
    bool ShowPictureBytes(const std::string& bytes);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    bool Init();
    void RequestTopPortrait();
    engine::Routine SendActNextFrame(int act);
    engine::Routine TimerCor();
    engine::Routine CloseCor();
    engine::Routine CloseHelpCor();
    engine::Routine Download(std::string url);
    void StopTimer();
    [[nodiscard]] engine::Sprite DefaultPortrait() const;
    std::shared_ptr<const platform::PictureTexture> topTexture_;
};

// The scene fields of the bid window: J is the engine's window.
template <class J, class B>
void JackpotBidFields(B& b) {
    b.Field("darkBack", &J::darkBack)
        .Field("helpPopup", &J::helpPopup)
        .Field("helpPopupClose", &J::helpPopupClose)
        .Field("jackpotCoin", &J::jackpotCoin)
        .Field("topPortlait", &J::topPortlait)
        .Field("topName", &J::topName)
        .Field("topBet", &J::topBet)
        .Field("myPortlait", &J::myPortlait)
        .Field("myBetText", &J::myBetText)
        .Field("ownChipText", &J::ownChipText)
        .Field("betMoneyText", &J::betMoneyText)
        .Field("timeLeftText", &J::timeLeftText)
        .Field("myRankText", &J::myRankText)
        .Field("betAmountText", &J::betAmountText)
        .Field("betAmountSprites", &J::betAmountSprites)
        .Field("SendBidButton", &J::SendBidButton)
        .Field("giveUpButton", &J::giveUpButton)
        .Field("playerAni", &J::playerAni);
}

} // namespace Tarvo::StageKernel
