#pragma once
// A reduced top bar for a test scene: the coin counter with its count-up, the level and experience bar
// with a particle trail, and the level-up, experience-detail and option panels; with it a panel of test
// buttons that change the player's coins and experience and raise the bars' events by hand. It keeps
// panel flags of its own and changes the player record itself.

#include <string>

#include "core/store/GlobalData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace engine

namespace Tarvo::Top {

class LogicTop : public engine::Component {
public:
    engine::Ref<engine::GameObject> btnHome, btnLobby, btnBuy, btnSale;
    engine::Ref<engine::Text> txtMoney, txtLevel, txtExpPercent, txtExpRemain;
    engine::Ref<engine::Animator> aniMoney;
    engine::Ref<engine::RectTransform> expProgressSt, expProgressEn;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::GameObject> panLevelUp, panUnlocked, panExpDetail, panOption;

    Lib::EnumTopState topState = Lib::EnumTopState::Es_None; // its own panel flags
    bool bCoinChange = false;
    float coinSt = 0, coinNow = 0, coinEn = 0;
    bool bExpChange = false;
    float expSt = 0, expNow = 0, expEn = 0;
    float expNext = 1;
    float expProgressWidth = 0;
    float particleDefaultLifeTime = 0.7f, particleLifeTime = 2.3f;
    float particleDefaultSpeed = 0.1f, particleMaxSpeed = 0.5f;
    int particleDefaultCnt = 10, particleMaxCnt = 120;
    bool bPopStay = false;

    void Init();
    void EventRegister();
    void EventUnRegister() {}
    void Click_BtnLobby();
    void Click_ExpDetail_Area();
    void Click_BtnOption();
    void Click_BtnHome() {}
    void Click_BtnBuy() {}
    void Click_BtnSale() {}
    void Pop_Unlocked() {}
    void Pop_Option() {}
    void Pop_ExpDetail() {}
    void Pop_Levelup() {}

    void EvTop_CoinChange();
    void EvTop_ExpChange();
    void EvPop_CoinShort();

    // The count-up's length for a difference of `delta` coins: 1, 1.5 or 2 seconds by the big and mega
    // win thresholds of the bet.
    [[nodiscard]] static float CoinDuration(float delta, float betMoney, float bigRate, float megaRate);
    // The coin counter's text.
    [[nodiscard]] static std::string CoinText(float value);

protected:
    void Start() override;

private:
    friend void RegisterLogicTop(engine::ComponentRegistry& registry);
    void ViewInit();
    void ShowCoin(float value);
    void DrawExp(float value);
    void LevelUp();
    void ClosePanel(Lib::EnumTopState flag);
    void HoldPanel(Lib::EnumTopState flag, float seconds);
    engine::Routine CoinCount(float duration);
    engine::Routine ExpCount();
    engine::Routine PanelHold(Lib::EnumTopState flag, float seconds);
    engine::RoutineHandle coinRoutine_{}, expRoutine_{}, holdRoutine_{};
};

// The test panel's buttons.
class LogicTopTest : public engine::Component {
public:
    void CoinUp() { Coin(1000); }
    void CoinUpBig() { Coin(5000); }
    void CoinUpMega() { Coin(20000); }
    void CoinDown() { Coin(-1000); }
    void ExpAdd();
    void CoinShort();
    void SpinStart();
    void SpinEnd();
    void PayoutAdd();
    void PayoutEnd();
    void MentAdd();
    void MentEnd();

private:
    static void Coin(int amount);
};

// An empty part of the test scene.
class ExpGen : public engine::Component {
public:
    void Init() {}
};

void RegisterLogicTop(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
