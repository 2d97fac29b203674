#pragma once
// The player's profile and VIP popup, one window with two pages. The profile page: name (editable),
// portrait (chosen from the pictures that ship with the game), level and experience, the next level-up's
// coins, coins, chips, friends and one row per listed stage. The VIP page: VIP level and progress, the
// daily rewards of this and the next VIP level, and the day's VIP coins and chips, each once a local day.
// It sits on the top canvas, so one popup serves the lobby and every stage.
//
// The day's VIP coins and chips are credited on the device only once the in-app server has granted them:
// a refused collection leaves the coins, the chips and the day stamp as they were.

#include <map>
#include <string>
#include <vector>

#include "core/records/stage/StageListData.h"
#include "core/records/user/UserStageData.h"
#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
class Toggle;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::Top {

// One stage row of the profile page.
class StageItem : public engine::Component {
public:
    engine::Ref<engine::Text> title, stageLevel, exp, reward, bigwinText, coinText;
    engine::Ref<engine::Image> gauge, icon;

    void Init(const Lib::StageListData& stage, const Lib::UserStageData* record);
    void Refresh(const Lib::UserStageData& record);
};

// "LEVEL {0}", or "レベル {0}" for Japanese.
[[nodiscard]] std::string LevelLabel(const std::string& language, int level);

class Profile : public engine::Component, public Lib::IPopup {
public:
    // The chooser on the popup stack: the back key closes it as its close button does.
    struct PortraitSelectPopup : Lib::IPopup {
        engine::Ref<engine::Button> closeButton;
        void ClosePopup() override;
        void DisablePopup() override;
    };

    static constexpr const char* kPortraitFolder = "Common/portraits/";

    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::RectTransform> stageContent;
    engine::Ref<StageItem> stageItemTemplate;
    engine::Ref<engine::Toggle> profileButton, vipButton;
    engine::Ref<engine::GameObject> profilePage, vipPage;
    engine::Ref<engine::Text> userName;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Text> vipLevelText;
    engine::Ref<engine::Image> portrait;
    engine::Ref<engine::Text> levelText, expText;
    engine::Ref<engine::Image> expGauge;
    engine::Ref<engine::Text> bonusAmount, money, chipText, friends;
    engine::Ref<engine::Text> vipCurrentText, vipNextText, vipExpText;
    engine::Ref<engine::Image> vipGauge;
    std::vector<engine::Ref<engine::Text>> currentLevelBonusText, nextLevelBonusText;
    engine::Ref<engine::GameObject> dailyCoinButton, dailyChipButton;
    engine::Ref<engine::Animator> getCoins, getChips;
    engine::Ref<engine::GameObject> portraitSelectPopup;
    engine::Ref<engine::Image> defaultPortrait;            // the chooser's default-portrait entry
    engine::Ref<engine::GameObject> portraitEntryTemplate; // an entry: a button with an image
    engine::Ref<engine::RectTransform> portraitEntryParent;
    engine::Ref<engine::RectTransform> selectFrame;
    engine::Ref<engine::Button> portraitCloseButton;

    std::map<int, engine::Ref<StageItem>> stageItems;
    std::vector<engine::Ref<engine::Image>> portraits;
    int selectedPortrait = 0;
    bool isPortraitSelectActive = false;
    bool isInit = false;
    float space = 0, itemHeight = 0;
    float closewait = 0.5f;
    PortraitSelectPopup portraitSelect;

    void ClosePopup() override;
    void DisablePopup() override;
    void OnClick_Profile();
    void OnClick_Buy();
    void OpenProfileSelect();
    void SelectProfileImage(int i);
    void ChangeProfileImage();
    void CloseProfileSelect();
    void EditNameEnd();
    void GetDailyCoin();
    void GetDailyChip();

    // The fill of every text, the portrait and the buttons from the records.
    void SetUserData();
    void Refresh();

protected:
    void Awake() override;
    void Start() override;

private:
    Lib::GlobalData& gd();
    void Open(bool vip);
    void EvPop_Profile() { Open(false); }
    void EvPop_Vip() { Open(true); }
    void Build();
    void FillReward(const std::vector<engine::Ref<engine::Text>>& texts, int vipLevel);
    // Sends the act and answers whether the in-app server granted it.
    bool Granted(int act);
    engine::Routine CloseCor();
    engine::Routine BuyCor();
    engine::Routine RewardAni(engine::Ref<engine::Animator> ani, bool chips);
};

void RegisterProfile(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
