#pragma once
// The lobby's free coins of one visit. The daily flow runs once each time the lobby opens (Ev_Daily):
// pop-up adverts queued for display, the rate-us popup, the new-gifts notice, the time-limited offer and
// the daily wheel, one after another; each announces its end with Ev_AdClose and the last gives the lobby
// back. The timed collect is a row of bars that fill over a fixed period: a full bar pays a coin step, and
// the last step of a cycle opens the daily lotto board, after which the bought gold lotto is offered.
//
// Every reward is settled by the in-app server first: a collect, a lotto start or end that the server
// refuses shows the error popup, pays nothing and leaves the collect as it was.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/store/IPopup.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class LobbyWheel;
class LottoGame;

enum class AttendState : std::int32_t { Time = 0, Collect = 1, Lotto = 2, GoldLotto = 3, Wheel = 4, GoldWheel = 5 };

class Attend : public engine::Component {
public:
    // When a collect period that started at `collectStTi` (unix seconds / 1000) of `periodSeconds` ends,
    // in unix milliseconds.
    [[nodiscard]] static std::int64_t CollectDueMs(std::int64_t collectStTi, float periodSeconds);
    // The stored start of a period beginning at `unixSeconds`: whole units of 1000 s.
    [[nodiscard]] static std::int64_t CollectStTiOf(std::int64_t unixSeconds) { return unixSeconds / 1000; }
    // The countdown text of `remainingSeconds`: "h:mm:ss".
    [[nodiscard]] static std::string TimeText(double remainingSeconds);
    // The reward text of the collect button: the coin step, or the lotto step's maximum.
    [[nodiscard]] static std::string RewardText(const Lib::GlobalData& gd, int collectCnt, int bars);

    engine::Ref<Lib::GlobalData> gData;
    AttendState attendState = AttendState::Time;
    engine::Ref<engine::GameObject> darkBack;
    std::int64_t startTimeMs = 0;
    float maxDateTime = 0; // the period, seconds
    engine::Ref<engine::Text> timeText, moneyText;
    engine::Ref<engine::Image> collectMent;
    std::vector<engine::Ref<engine::Image>> timeBar;
    engine::Ref<engine::GameObject> coinObject, lottoObject;
    engine::Ref<engine::RectTransform> collectRewardTrans;
    std::vector<engine::Ref<engine::Animator>> coinCollectAnim;
    engine::Ref<engine::GameObject> backEffect;
    bool collectable = false;
    engine::RoutineHandle attendCor, collectCor;
    bool isShowMoney = false;
    std::deque<engine::Ref<engine::Animator>> adQueue;
    engine::Ref<engine::GameObject> popupAdParent;
    engine::Ref<engine::Animator> giftNotiPopup;
    engine::Ref<engine::Text> giftCountNoti;
    engine::Color transparent{1, 1, 1, 0};
    bool isquitting = false;

    // The wheels of the visit (the daily and the gold wheel).
    engine::Ref<LobbyWheel> wheel;

    // The lottos.
    engine::Ref<LottoGame> lottoGame, lottoGameGold;
    engine::Ref<engine::GameObject> lottoGameGoldDark, lottoClosePopup, goldLottoFirstMark;
    engine::Ref<engine::Button> lottoCloseButton, lottoCloseCancelButton;
    engine::Ref<engine::Text> goldLottoPrice;
    std::string goldLottoProductId;

    // Popup-stack entries of the daily board and of its leave question.
    class LottoPopup : public Lib::IPopup {
    public:
        explicit LottoPopup(Attend& a) : attend_(a) {}
        void ClosePopup() override;
        void DisablePopup() override;

    private:
        Attend& attend_;
    };
    class LottoClosePopup : public Lib::IPopup {
    public:
        explicit LottoClosePopup(Attend& a) : attend_(a) {}
        void ClosePopup() override;
        void DisablePopup() override;

    private:
        Attend& attend_;
    };

    // Daily flow.
    void Ev_Daily();
    void Ev_AdClose();
    void CloseGiftNoti();

    // Timed collect.
    void Collect();
    void CollectTopCoin();
    void CoinCollectSound();
    // Jumps to the lotto step with every bar full and the period ending in 5 s; no caller in the game.
    void ChangeCollectLevel();
    // Makes the period end in 5 s; no caller in the game.
    void CollectComplete();
    // Waits a frame; no caller in the game.
    engine::Routine NextCollect();

    // Lottos.
    void Ev_EndLotto();
    void Ev_GoldGame();
    void GoldGame();
    void Close();
    void CloseLotto();
    void CancelCloseLotto();
    void ExitLotto();

    [[nodiscard]] LottoPopup& lottoPopup() { return *lottoPopup_; }
    [[nodiscard]] LottoClosePopup& lottoClosePopupEntry() { return *lottoClosePopup_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    friend void RegisterAttend(engine::ComponentRegistry& registry);

    Lib::GlobalData& gd();
    [[nodiscard]] int Bars() const;
    [[nodiscard]] std::int64_t NowMs() const;
    void ShowRewardIcon();
    void SetCollectable();
    void HideBars();
    void OpenDailyLotto();
    void EndOfLotto();
    void StartReturn();
    engine::Routine AttendTime();
    engine::Routine CollectText();
    engine::Routine CrossFade(engine::Ref<engine::GameObject> appear, engine::Ref<engine::GameObject> disappear);
    engine::Routine ReturnCollect();
    engine::Routine GiftNotiClosing();
    engine::Routine GoldLottoOffer();
    void LayGoldBoard(bool neverBought);

    std::unique_ptr<LottoPopup> lottoPopup_;
    std::unique_ptr<LottoClosePopup> lottoClosePopup_;
    bool coinPending_ = false; // a settled coin step waits for its one credit
    float iconX_ = 0, iconStartY_ = 0;
    bool iconNoted_ = false;
    bool offerRunning_ = false;
};

void RegisterAttend(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
