#pragma once
// The two prize wheels of the lobby visit. The daily wheel is free once a local day: the daily flow shows
// it when the day's pick ("dw") waits, it spins by itself and its prize is multiplied by the player's VIP
// level. The gold wheel is a bought item offered right after the daily result; it spins once the purchase
// is credited. On both the in-app server has drawn the slot (an owned item); the wheel only lands on the
// segment that shows it and asks the server to settle, and it credits nothing the server refused.

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/WheelSetting.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Text;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
class Wheel2;
} // namespace Tarvo::Lib

namespace Tarvo::LobbyScene {

class LobbyWheel : public engine::Component {
public:
    enum class WheelState : std::int32_t { Time = 0, Wheel = 4, GoldWheel = 5 };

    // The first of the wheel's `segments` whose slot is `pick`; -1 when none shows it.
    [[nodiscard]] static int FindSegment(const std::vector<int>& coinSlotPos, int pick, int segments);
    // Each segment's coins: its slot's coins times the level factor, doubled on request. A segment whose
    // slot index lies outside the table shows 0 (no label).
    [[nodiscard]] static std::vector<int> Amounts(const Lib::WheelSetting& setting, int segments, int factor,
                                                  bool doubled);
    // The daily result's total as shown (nearest) and as counted (truncated, as the server credits it).
    [[nodiscard]] static std::int64_t ShownTotal(float multiplier, int amount);
    [[nodiscard]] static std::int64_t CountedTotal(float multiplier, int amount);

    engine::Ref<Lib::Wheel2> wheel, goldWheel;
    engine::Ref<engine::Animator> wheelAnimator, goldWheelAnimator;
    WheelState wheelState = WheelState::Time;
    engine::Ref<engine::Animator> wheelResult;
    engine::Ref<engine::Text> wheelResultText, vipBonusText, totalResultText;
    engine::Ref<engine::Button> buyWheelButton, goldWheelClose, goldWheelBuy;
    engine::Ref<engine::GameObject> goldWheelSpinButton, goldWheelFirstMark;
    engine::Ref<engine::Text> goldWheelPriceText;
    std::string goldWheelProductId;
    bool goldWheelPay = false;
    // Set when the day's wheel could not be settled in this visit: the flow goes on without it.
    bool dailyRefused = false;
    engine::RoutineHandle goldWheelCor;

    // The daily wheel (the daily flow starts it).
    void InitWheel();
    // The result popup's button.
    void Click_WheelResult();
    // The gold wheel's buy button.
    void GoldWheelStart();
    // The gold wheel's close button.
    void CloseWheel();
    void Ev_EndWheel();
    void Ev_GoldWheel();
    // Each slot index as many times as its weight, shuffled; no caller in the game.
    [[nodiscard]] static std::vector<int> ResetWheelResults(const std::vector<int>& selCnt);
    // Maps taps on the gold wheel's spin and close objects (found by the world hit-tester) to
    // GoldWheelStart and CloseWheel while the gold wheel is current; nothing starts it in the game.
    engine::Routine GoldWheelButton();
    // Back to the daily wheel's state; no caller in the game.
    void EndWheel() { wheelState = WheelState::Wheel; }

    // The VIP multiplier of the player's level (1 outside the table).
    [[nodiscard]] float VipMultiplier();
    [[nodiscard]] int Landing() const { return landing_; }

protected:
    void Awake() override;
    void Start() override;

private:
    friend void RegisterLobbyWheel(engine::ComponentRegistry& registry);

    Lib::GlobalData& gd();
    [[nodiscard]] int Factor();
    [[nodiscard]] bool NeverBoughtGold();
    engine::Routine DailySpin();
    engine::Routine DailyEnd();
    engine::Routine ResultClosing();
    engine::Routine InitGoldWheel();
    engine::Routine GoldPlay();
    engine::Routine GoldEnd();
    engine::Routine Closing();
    void SpinGold();
    [[nodiscard]] int LandingAmount() const;

    engine::Ref<Lib::GlobalData> gData_;
    int landing_ = -1;
    std::vector<int> amounts_; // the shown wheel's segment coins
    bool resultClosing_ = false;
};

void RegisterLobbyWheel(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
