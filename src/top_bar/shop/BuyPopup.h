#pragma once
// The shop over the lobby and over a stage: coins, the lucky box, boosts and free coins for rewarded
// adverts, each page behind a toggle. An open event settles the stage's open spin batch, asks the in-app
// server for the shop state (act 23000) and opens the page once that state arrives (EvPop_Buy). Each coin
// and boost entry offers its first-purchase variant until the player has bought it once. The lucky box
// sells a few times a day and plays its opening; the free-coin page climbs a daily ladder of adverts.
// Purchases themselves are credited by BuyButton.

#include <string>
#include <vector>

#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuyItemUIInfo.h"
#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "platform/services/RewardedVideoService.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Text;
class Toggle;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::Top {

class BuyItem;

// The lucky box's daily-limit line: {0} boxes a day, {1} left today, {2}:{3} to local midnight.
[[nodiscard]] std::string LuckyBoxComment(bool japanese, bool blink, int perDay, int left, int hours, int minutes);

class BuyPopup : public engine::Component, public Lib::IPopup {
public:
    static constexpr const char* kArrowWaitKey = "adarrowwaittime";

    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Toggle> coinPageButton, boxPageButton, boosterPageButton, freePageButton;
    engine::Ref<engine::GameObject> coinPage, luckyPage, boosterPage, freePage;
    std::vector<engine::Ref<BuyItem>> buyItems, boosterItems;
    std::vector<engine::Ref<engine::Text>> luckyCoinText;
    engine::Ref<engine::Text> luckyCoinCostText, maxPercent;
    std::vector<int> luckyCoinDefault;
    std::vector<engine::Ref<engine::GameObject>> firstLuckyMark;
    engine::Ref<engine::Button> buyBoxButton;
    engine::Ref<engine::GameObject> nBoxButton;
    engine::Ref<engine::Text> commentText;
    std::vector<engine::Ref<engine::Animator>> moneyBack;
    std::vector<engine::Ref<engine::Text>> money;
    std::vector<engine::Ref<engine::GameObject>> freeItemButtons;
    engine::Ref<engine::Button> freeCoinButton;
    engine::Ref<engine::Animator> arrowAnimator;
    engine::Sprite redBack, blueBack, yellowBack, redTag, blueTag, yellowTag, hitMark, bestMark, firstMark;
    engine::Ref<engine::Animator> popupAni;

    float arrowWaitTime = 3;
    float arrowWaitTimeAdd = 0.5f;
    float maxArrowWaitTime = 10;
    int currentAdCount = 0;
    int adRewardCnt = 0;
    bool yieldwait = false; // the box opening first waits a second

    // Credits a bought item on the device without the in-app server: its chips, and its coins unless it
    // is a boost item (the coin figure counts up at once).
    static void BuyApply(const Lib::BuyItemInfo& item);

    void Init() {}
    void ClosePopup() override;
    void DisablePopup() override;
    void OnClick_Coins();
    void OnClick_LuckyBox();
    void OnClick_Booster();
    void OnClick_Free();
    void ShowAd();
    void BoxBuyFull();
    void OnAdFinished(platform::ShowResult result);
    // The older advert-ready answer: the watch button comes on when the shop's placement is ready.
    void OnAdReady(const std::string& placementId);
    // Every coin (boost) entry with its first-purchase item and the first-purchase mark (nothing calls them).
    void BuildCoinFirstPage();
    void BuildBoosterFirstPage();

protected:
    using Opener = void (BuyPopup::*)();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // The events this shop hears, registered as it comes up.
    virtual void RegisterEvents();

    Lib::GlobalData& gd();
    [[nodiscard]] bool InStage() const;
    void Open(Opener page);
    void EvPop_BuyCoin() { Open(&BuyPopup::OpenCoinPage); }
    void EvPop_BuyBox() { Open(&BuyPopup::OpenBoxPage); }
    void EvPop_BuyBooster() { Open(&BuyPopup::OpenBoosterPage); }
    virtual void EvPop_Buy();
    void EvBuy_Coin() { ClosePopup(); }
    virtual void EvBuy_Booster();
    void EvBuy_LuckyBox();
    void GetAdCoin();

    void OpenCoinPage();
    void OpenBoxPage();
    // The box page's own toggle handler (the countdown's language differs between the shops).
    virtual void ShowBoxPage() { OnClick_LuckyBox(); }
    void OpenBoosterPage();
    // The toggles of the pages; the opener sets one on and the others off.
    [[nodiscard]] virtual std::vector<engine::Toggle*> PageToggles() const;
    virtual void OpenPage(engine::Toggle* on);
    void BuildCoinPage();
    void BuildBoosterPage();
    void FillPage(const std::vector<engine::Ref<BuyItem>>& entries, const Lib::BuyItemSetting& items,
                  const std::vector<Lib::BuyItemUIInfo>& ui, int flags, int width);
    // The digit width of the boost slot: the number of boost entries.
    [[nodiscard]] virtual int BoosterWidth() const { return static_cast<int>(boosterItems.size()); }
    // The toggle of the page that holds the advert ladder, and whether the hint arrow goes on.
    [[nodiscard]] virtual engine::Toggle* LadderToggle() const;
    [[nodiscard]] virtual bool ArrowGoesOn() const;
    void BuildLuckyPage(bool first);
    void BuildFreePage();
    void SetBoxButtons(bool first);
    virtual void ShowOnly(engine::GameObject* page);
    void AdDayReset();
    [[nodiscard]] int LastStep() const;

    engine::Routine LuckyBoxOpen(int prize);
    engine::Routine Countdown(bool japanese);
    engine::Routine FreePageDisplay();
    engine::Routine ArrowLoop();
    engine::Routine CloseCor();
    engine::Routine BoostClose();

    Opener popupCallBack = nullptr;
    engine::RoutineHandle countdown_, arrow_, display_;
};

void RegisterBuyPopup(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
