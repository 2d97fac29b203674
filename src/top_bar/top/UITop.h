#pragma once
// The top bar over the lobby and every stage: coins, level and experience, VIP level and chips, counted
// towards their new values; its buttons (home, profile, VIP, buy, deal, missions, options), the way from a
// stage back to the lobby, the experience detail panel, the jackpot chip popup, the level-up popup and the
// layout by screen ratio. It is one component on GlobalData::topObject for the whole run, switched on by
// the lobby and each stage and off by the loading scene. The booster notice, the player notices and the
// mission badge are another component on the same object (ITopBarNotices).
//
// Coins are counted in 64-bit whole numbers: a figure past 2^24 shows every coin, also while counting.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/store/IPopup.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "game_server/game_data/ITopLayout.h"

namespace engine {
class Animation;
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Toggle;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
class Wheel2;
struct WheelSetting;
} // namespace Tarvo::Lib

namespace Tarvo::Top {

class ITopBarNotices;

// The seconds a coin count-up of `change` takes at the bet: 1 below the big-win amount, 1.5 below the
// mega-win amount, 2 from there on.
[[nodiscard]] float CoinCountDuration(double change, float betMoney, float bigRate, float megaRate);
// Two rewards shown in one unit: the abbreviation grade of the larger.
[[nodiscard]] int SharedRewardGrade(std::int64_t reward, std::int64_t nextReward);

class UITop : public engine::Component, public Lib::ITopLayout {
public:
    // The bar's popups on the popup stack.
    struct BarPopup : Lib::IPopup {
        engine::Ref<engine::Animator> popupani;
        engine::Ref<engine::Button> closeButton;
        void ClosePopup() override; // clicks the close button
        void DisablePopup() override;
    };
    struct StageExit : BarPopup {};
    struct JackpotCoinPopup : BarPopup {};
    struct NoMoneyPopup : BarPopup {};
    struct LevelupPopup : BarPopup {
        void ClosePopup() override;
    };

    engine::Ref<Lib::GlobalData> gData;

    // --- Counters ---
    engine::Ref<engine::Text> txtMoney;
    engine::Ref<engine::Animation> aniMoney;
    std::int64_t coinSt = 0, coinEn = 0;
    double coinNow = 0;
    bool bCoinChange = false;
    engine::RoutineHandle reCoinChange;
    // Counts the coin figure from the one on screen to coinEn over `duration` seconds; none jumps there.
    engine::Routine CoinChange(std::int64_t change, float duration);
    engine::Ref<engine::Text> txtLevel, txtExpPercent;
    engine::Ref<engine::Image> expProgress;
    engine::Ref<engine::RectTransform> expProgressSt;
    float expProgressWidth = 0;
    float expChangeRate = 2;
    double expChangeSpeed = 0;
    double expSt = 0, expNow = 0, expEn = 0, expNext = 0;
    bool bExpChange = false;
    engine::RoutineHandle reExpChange;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::RectTransform> particleRectTransform;
    float maxParticlePos = 0, particleStartPos = 0;
    float particleDefaultLifeTime = 0.7f, particleLifeTime = 2.3f;
    float particleDefaultSpeed = 0.1f, particleMaxSpeed = 0.5f;
    int particleDefaultCnt = 10, particleMaxCnt = 120;
    engine::Color transparent = engine::Color::white();
    engine::Ref<engine::Text> txtVip;
    engine::Ref<engine::Image> vipProgress;
    engine::Ref<engine::RectTransform> vipProgressRt;
    float vipProgressWidth = 0;
    engine::Ref<engine::Text> chipCount, chipEffect;
    engine::Ref<engine::Animator> chipEffectAni;
    engine::RoutineHandle reChipChange;
    std::optional<int> userStageData; // the stage number whose record the last experience change used

    // --- Buttons and small popups ---
    engine::Ref<engine::GameObject> btnHome, btnLobby, backButton, profileButton;
    engine::Ref<engine::Image> profileImage;
    engine::Ref<engine::GameObject> btnBuy, btnSale;
    engine::Ref<engine::Animator> optionAni;
    engine::Ref<engine::Toggle> optionButton;
    engine::Ref<engine::GameObject> darkBack, panExpDetail;
    engine::Ref<engine::Text> nextExp, nextReward;
    engine::Ref<engine::Animator> panUnlocked;
    engine::Ref<engine::Image> unlockIcon;
    engine::Ref<engine::Animator> stageExit;
    engine::Ref<engine::Button> stageExitClose;
    engine::Ref<engine::Animator> jackpotChipPopup;
    engine::Ref<engine::Button> jackpotChipCloseButton;
    engine::Ref<engine::Text> chipPopupCount, chipPopupToday;
    engine::Sprite defaultChipImage, defaultChipPopupContent, defaultJpTimeContent;
    engine::Ref<engine::GameObject> defaultJpChipFrame;
    engine::Ref<engine::Animator> noMoneyPopup;
    engine::Ref<engine::Button> noMoneyCloseButton;
    std::vector<engine::Ref<engine::Animator>> topAni;
    std::vector<engine::Ref<engine::Animator>> topIconAni = std::vector<engine::Ref<engine::Animator>>(4);
    engine::Ref<engine::Animator> topEffectAni;
    bool isoptionani = false;
    engine::RoutineHandle rePopStay;
    bool bPopStay = false;
    int currentTopIconAni = 0;
    StageExit stageExitPopup;
    JackpotCoinPopup jackpotPopup;
    NoMoneyPopup noMoneyPop;

    // --- Level-up popup ---
    engine::Ref<engine::Animator> panLevelUp;
    engine::Ref<engine::Text> levelupLevel, levelupBonus, levelupNext, minNext;
    LevelupPopup levelupPopup;
    bool levUpClosed = true;
    engine::RoutineHandle levelUpCor;
    float closeWait = 0.5f;

    // --- Layout by screen ratio ---
    std::vector<engine::Ref<engine::RectTransform>> layoutObj;
    std::vector<std::vector<engine::Ref<engine::RectTransform>>> layoutPosObj, layoutRateObj, layoutRatePosObj;
    std::vector<engine::Ref<engine::Text>> layoutObjText;
    std::vector<engine::Ref<engine::RectTransform>> layoutObjCanvas;
    // The side bars that cover the screen's edges on screens wider than common.fadeout.
    engine::Ref<engine::RectTransform> leftFadeout, rightFadeout;
    // The older layout's whole bar and the coin and experience texts of its columns.
    engine::Ref<engine::RectTransform> layoutBody;
    std::vector<std::string> layoutObjName;

    // --- Boost wheel: carried by the bar, opened by no path of the game (no item "bw" is granted) ---
    engine::Ref<Lib::Wheel2> boostWheel;
    engine::Ref<engine::Button> goldWheelClose;
    engine::Ref<engine::GameObject> goldWheelSpinButton;
    engine::Ref<engine::Animator> boostWheelAni;
    bool boostWheelOpen = false;
    int boostWheelLanding = -1; // the segment of the owned slot
    std::vector<int> boostWheelAmounts;
    // Opens the wheel once no popup is up, landing on the slot the owned "bw" names.
    void BoostWheel();
    // The spin's end: the landed coins, paid by act 20500 (ty 2) before the count-up shows them.
    void Ev_EndBoostWheel();
    // Segment i shows levelFactor x coinSlot[coinSlotPos[i]]; a position outside the table shows 0.
    [[nodiscard]] static std::vector<int> BoostWheelAmounts(const Lib::WheelSetting& setting, int segments,
                                                            int levelFactor);

    // --- Public operations ---
    void Init();
    void EventRegister();
    void EventUnRegister();
    void EvTop_CoinChange();
    void EvTop_ExpChange();
    void EvTop_VipChange();
    void ShowBoostPopup();
    void ShowBoosterInfo();
    void CloseLevUp();
    void OnLevelUpOpen();
    void OnLevelUpClose();
    void CloseWheel();
    void EvTop_Disappear();
    void EvNet_Login();
    void Pop_ExpDetail() {}
    void EvTop_Layout() override;
    void EvTop_Layout1();
    void Test();
    void Test1();
    // Slides back in: the counters show the record at once.
    void Refresh();

    // Button handlers.
    void Click_BtnHome();
    void Click_Profile();
    void Click_Vip();
    void Click_BtnBuy();
    void Click_BtnDeal();
    void Click_BtnSale();
    void CloseJackpotChipPopup();
    void Click_ExpDetail_Area();
    void Click_BtnOption();
    void Click_MissionNotice();
    void Click_Mission();
    void Lobby();
    void CloseButton(engine::Animator* animator);
    // The leave-stage question's close button: CloseButton with its animator.
    void CloseStageExit();
    void NoMoney_Click_Buy();
    void NoMoney_Close();
    void Pop_Unlocked() {}
    void Pop_Option() {}

    // The bar's generic close of a popup animator (dark: hide the backdrop too).
    engine::Routine CloseCor(engine::Ref<engine::Animator> animator, bool dark);
    // Clears the given top flags and hides the one panel that was alone in them.
    void Pop_Close(int flags);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    Lib::GlobalData& gd();
    ITopBarNotices* notices();
    [[nodiscard]] bool InStage() const;
    [[nodiscard]] bool InLobby() const;
    [[nodiscard]] bool StageHolds(int stageStateBits) const;
    // The buttons' common guard: false while the bar is slid out or disabled, or during a stage's big win.
    [[nodiscard]] bool ButtonsOpen() const;

    // Counters.
    void ViewInit();
    void ShowCoin(std::int64_t value);
    engine::Routine ExpChange();
    void ExpTxtGen(double value);
    void LevelUp();
    void StageLevelUp(Lib::GlobalData& g, int sno);
    void EvTop_ChipChange();
    engine::Routine ChipChange();
    engine::Routine ChipPulse();
    void CoinAni();
    void EvPop_CoinShort();

    // Buttons and small popups.
    void EvPop_Close();
    void EvNet_LoginComplete();
    void EvTop_ChangePhoto();
    void OptionOn();
    void OptionOff();
    void EvNet_LogOut();
    void EvTop_Appear();
    void EvPop_StageExit();
    void EvPop_BuySaleCoin();
    void SetDefaultJpImage();
    void RepointChipTexts();
    engine::Routine StageExitOpen();
    engine::Routine JackpotChipClose();
    engine::Routine PopStay();
    engine::Routine OptionCor();
    engine::Routine OptionClose();
    engine::Routine IconAniCycle();
    // Plays the bar's effect every step of the icon cycle's times (nothing launches it).
    engine::Routine TopEffectCycle();
    engine::Routine NoMoneyBuy();
    void OpenNoMoney();

    // Level-up popup.
    void EvPop_LevelUp();
    engine::Routine AutoClose();
    engine::Routine MinBetCount();
    engine::Routine LevelUpClose();
    [[nodiscard]] std::int64_t MinBetTarget() const;

    // Notice forwarding.
    void EvTop_BoostChange();
    void EvPop_BigwinNotice();
    void EvPop_JackpotNotice();
    void EvMs_Complete();
    void EvMs_Mission();
    void EvMs_MissionClear();

    // Boost wheel.
    engine::Routine BoostWheelCor();
    engine::Routine BoostWheelTouches();
    engine::Routine BoostWheelEnd();

    bool firstViewDone_ = false;
};

// The top bar's scene component, registered by RegisterTopBarComponents.
void RegisterUITop(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
