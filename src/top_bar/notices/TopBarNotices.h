#pragma once
// Three small displays of the top bar, on the bar's own object: the booster notice (boosted spins left,
// counted down in a stage as spins use them), other players' notices (jackpots, jackpot times and ultra
// wins from the web server's notice list, one every six seconds at most), and the mission badge with its
// completion animation. While the bar is on it also asks the daily missions once a minute whether a new
// mission day has begun.
//
// The bar hears the events and hands them on (the methods below carry the events' names), and tells
// the notices when it wakes, first starts and is switched on.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/notice/WinData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "top_bar/top/ITopBarNotices.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
class RectTransform;
class Text;
} // namespace engine

namespace Tarvo::Top {

class TopBarNotices : public engine::Component, public ITopBarNotices {
public:
    // --- Booster notice ---
    engine::Ref<engine::Animator> boosterNotice;
    engine::Ref<engine::Text> boosterAmount;
    engine::Ref<engine::RectTransform> goldFrame, silverFrame, boNotiClickArea;
    float frameWidthFirst = 0; // the gold frame's width when the bar woke
    float goldposition = 0;
    float silverposition = -260;
    bool goldstate = true;
    std::string boostNormalFont = "Default", boostOffFont = "Default"; // the text's look on each frame
    std::string boostTextFormat = "cBOOST{0}";
    std::string boostTextFormatja = "cB{0}";
    bool bBoostChange = false;
    int boostSt = 0, boostNow = 0, boostEn = 0;

    // --- Player notices ---
    engine::Ref<engine::Animator> bigwinNotice, jackpotNotice, jackpotTimeNotice;
    std::vector<engine::Ref<engine::GameObject>> bigwinType; // one per win kind; the ultra win is element 2
    engine::Ref<engine::Text> bigwinAmount, bigwinUserName;
    engine::Ref<engine::Text> jackpotAmount, jackpotUserName, jackpotStage;
    engine::Ref<engine::Text> jackpotTimeStageName;
    std::optional<Lib::WinData> currentNotice;
    std::int64_t lastNoticeTime = 0; // unix seconds of the last notice shown
    float waitsixsec = 6;

    // --- Mission badge ---
    engine::Ref<engine::GameObject> missionIconComplete;
    engine::Ref<engine::Animator> missionCompleteAni;
    engine::RoutineHandle missionNoti{}; // nothing starts it
    float waitmin = 60;

    // What the bar hands on.
    void EvTop_BoostChange() override { ShowBoosterInfo(); }
    void EvPop_BigwinNotice() override;
    void EvPop_JackpotNotice() override;
    void EvPop_JackpotTimeNotice();
    void EvMs_Complete() override;
    void EvMs_Mission() override;
    void EvMs_MissionClear() override;
    void ShowBoosterInfo() override;
    void OnTopAwake() override;
    void OnTopFirstStart() override;
    void OnTopEnable() override;
    void HideMissionComplete() override;

    // The notice's click area: in a stage, the booster information popup.
    void ShowBoostPopup();
    void ClickMissionCollect();
    [[nodiscard]] std::string BoostText(int count) const;
    // The name as the notices show it: "NoName" when missing, six characters and two dots when longer.
    [[nodiscard]] static std::string ShortName(const std::string& name);
    // Takes the head of the notice list and shows it when it is new and not the player's own.
    void CheckNotice();

    // Kept for the scene; no path of the game runs them.
    engine::Routine SilverFrame();
    engine::Routine GoldFrame();
    engine::Routine BoostCount();
    engine::Routine MissionNotiClear();

private:
    friend void RegisterTopBarNotices(engine::ComponentRegistry& registry);
    void WriteText(int count);
    void Resize();
    void PlaceAt(float x);
    engine::Routine CountDown();
    engine::Routine Hiding();
    engine::Routine LobbyShowing();
    engine::Routine NoticeCheck();
    engine::Routine DayCheck();
    engine::Routine ShowFor(engine::Ref<engine::Animator> notice);
};

void RegisterTopBarNotices(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
