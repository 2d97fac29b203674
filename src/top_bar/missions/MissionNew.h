#pragma once
// The daily missions: each day of the week has its chains of missions, one for the lobby (list 0) and one
// for each stage that has missions that day. Only a chain's current mission listens for the event it
// counts; the lobby chain listens all the time, a stage chain while its stage runs. Progress is packed
// into the player record (two decimal digits a mission in miSet, one collected digit a mission in miGet)
// and every count goes to the in-app server too (act 24000), which keeps its own copy and checks
// collections against it.
//
// The same component is the mission popup: its step gauge pays coins for every few collected missions,
// and a countdown shows what is left of the mission day. It lives for the whole run; the title, the
// lobby and the stages reach it only through events.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "top_bar/missions/MissionCounters.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
struct MissionDataNew;
struct WeeklyMissionData;
} // namespace Tarvo::Lib

namespace Tarvo::Top {

class MissionItem1;
class MissionItem2;

// The look of page 2's stage icon.
enum class IconState : int { None = 0, Normal = 1, Download = 2, Downloading = 3, Locked = 4, Update = 5 };

// How a stage download ended: kept, or why not (a full disk asks the player to free space).
struct StageDownloadEnd {
    bool kept = false;
    bool diskFull = false;
    std::string reason;
};

// The stage bundles as the lobby keeps them: which stages are downloaded, and a download that fetches,
// checks (a bundle that does not load is not kept) and records one. The title fills it at start-up.
class IMissionStageBundles {
public:
    virtual ~IMissionStageBundles() = default;
    [[nodiscard]] virtual bool IsDownloaded(int sno) const = 0;
    // `progress` gets 0 to 1 as the bytes arrive; `done` once, at the end.
    virtual void Download(int sno, std::function<void(float)> progress,
                          std::function<void(const StageDownloadEnd&)> done) = 0;

    // The store the title fills at start-up; a popup given none of its own uses it.
    static inline std::shared_ptr<IMissionStageBundles> current;
    [[nodiscard]] static IMissionStageBundles* Of(const std::shared_ptr<IMissionStageBundles>& own) {
        return own ? own.get() : current.get();
    }
};

class MissionNew : public engine::Component, public Lib::IPopup {
public:
    // --- Model ---
    int lobbyStep = 0, lobbyStepMax = 0;
    int lobbyCnt = 0, lobbyCntMax = 0;
    int currentLobbyMid = 0; // -1 once the lobby chain is done
    int selectedsNo = -1;    // the stage whose mission is registered
    int stageStep = 0, stageStepMax = 0;
    int currentStageMid = 0;
    int completedMid = 0; // the mission that completed last; -1 once collected by CollectNoti
    bool isInit = false;

    // --- View (scene references; each may be absent) ---
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::Image> gauge;
    engine::Ref<engine::Text> gaugeText, rewardText, leftTimeText;
    engine::Ref<engine::GameObject> collectButton; // shown while a step reward can be collected
    engine::Ref<engine::GameObject> page1ItemPrefab, page2ItemPrefab;
    engine::Ref<engine::GameObject> page1, page2;
    engine::Ref<engine::RectTransform> page1Parent, page2Parent;
    engine::Ref<engine::Image> page2StageIcon, iconMask;
    engine::Ref<engine::Text> page2StageText, page2TitleText;
    engine::Ref<engine::GameObject> downloadImage, lockImage, downloading;
    std::vector<engine::Sprite> page2ItemTitle; // [0] below target, [1] at target

    // --- Popup state ---
    std::vector<std::pair<int, engine::Ref<MissionItem1>>> page1Items;
    std::vector<std::pair<int, engine::Ref<MissionItem2>>> page2Items; // in list order
    int popupsNo = -1;                                                 // the list page 2 shows; -1 on page 1
    engine::Ref<MissionItem2> currentPage2Item;
    IconState state = IconState::None;
    bool isDownload = false;
    bool gaugeFull = false;
    float downloadProgress = 0;
    float page2Gap = 5;
    std::string status = "Waiting for user interaction";
    engine::Vector2 page1Position{}; // page 1's scroll position, kept across closings
    float smallHeight = 0, bigHeight = 0;
    bool netReqWait = false;
    std::shared_ptr<IMissionStageBundles> stageBundles;
    static constexpr const char* downloadCheckString = "DownloadStage";

    static constexpr const char* timeformat =
        "ENDS IN <color=yellow>{0:00}</color><color=white>:</color><color=yellow>{1:00}</color>";
    static constexpr const char* timeformatblink =
        "ENDS IN <color=yellow>{0:00}</color><color=#00000000>:</color><color=yellow>{1:00}</color>";
    static constexpr const char* jptimeformat =
        "<color=yellow>{0:00}</color><color=white>:</color><color=yellow>{1:00}</color> 後まで";
    static constexpr const char* jptimeformatblink =
        "<color=yellow>{0:00}</color><color=#00000000>:</color><color=yellow>{1:00}</color> 後まで";

    // The listeners of a mission id, added or removed.
    void EventRegister(int mid);
    void EventUnRegister(int mid);

    void LobbyIncrease(int cnt);
    void LobbyIncrease() { LobbyIncrease(1); }
    void StageIncrease(int cnt);
    void StageIncrease() { StageIncrease(1); }
    // Mission `mid` is complete: the next mission of its chain becomes current.
    void ActiveNext(int mid);

    void StageEventRegister();
    void StageEventUnRegister();
    void Init();
    // Starts a new mission day when the local date has moved past the progress's day.
    void DayCheck();

    // The title's first raise only sets the missions up; later ones open the popup.
    void EvUI_Mission();

    // Collecting: one mission (after its row's collect animation), the step reward, and the mission that
    // completed last without opening its list.
    void Collect(int mid);
    // A row's collect button: act 20300 for mission `id` of list `sno` (position `page` in today's lists),
    // then its collected digit; false, and nothing marked, when the server refuses.
    bool CompleteData(int sno, int page, int id);
    void CollectStep();
    void CollectNoti();
    void RefreshLeft();
    void Refresh();

    // The pages.
    void Page2(int sno);
    void Page1();
    void BackButton();
    void IconClick();
    void PlayButton();
    // Starts the page-2 stage's download.
    void Download();
    // Drops every row and asks for the mission list again.
    void SendRequest();

    // A list's "ready/left" count, or its finished text.
    [[nodiscard]] static std::string CountText(int step, int length, int collected, const std::string& language,
                                               bool page1);
    [[nodiscard]] int Collected(int sno) const;
    // The length of today's list at position `page`.
    [[nodiscard]] int TodayLength(int page) const;
    void RestoreListStep(int sno);

    // Coins of step reward k: stepReward[k] x coinReward x the level factor, halves to even.
    [[nodiscard]] static std::int64_t StepReward(const Lib::GlobalData& gd, int k);
    // The countdown's text for `leftSeconds` of the mission day, plain or with the colon hidden.
    [[nodiscard]] static std::string LeftTimeText(std::int64_t leftSeconds, const std::string& language, bool blink);
    // Seconds from now to the local midnight that ends mission day `miDay` (yyyymmdd).
    [[nodiscard]] static std::int64_t SecondsLeft(std::int64_t miDay);

    void ClosePopup() override;
    void DisablePopup() override;

    // Counters heard by no mission id of the table; kept for stages that raise them.
    void Ev_Daily();
    void Ev_ChipChange();
    void EvMs_Plot1() { StageIncrease(1); }
    void EvMs_Plot2() { StageIncrease(1); }
    void Ev_Coin();
    void Ev_Spin();
    void CheckScatter();
    void Ev_DonBonus();
    void Ev_GoldLotto() {}
    void Ev_GoldWheel() {}
    void Ev_Buy() {}

    // The counters of the table.
    void Ev_JumboRespin();
    void Ev_JumboBonus();
    void IncreaseAmount();
    void BigWinCheck();
    void MegaWinCheck();
    void UltraWinCheck();
    void Ev_FreeSpin();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterMissionNew(engine::ComponentRegistry& registry);

    Lib::GlobalData& gd() const;
    [[nodiscard]] const Lib::WeeklyMissionData* Today() const;
    [[nodiscard]] int ListIndex(int sno) const; // the list's position in today's lists; -1 when none
    [[nodiscard]] int ListLength(int sno) const;
    void Listen(const MissionListener& l, bool add);
    void RestoreStep(int sno, const Lib::MissionDataNew& list);
    void NewMissionDay();
    void ResetProgress();
    void Complete(int mid);
    void StartCountdown();
    engine::Routine Countdown();
    engine::Routine LeftGaugeCor(float target);
    engine::Routine DownloadStage();
    engine::Routine DownloadDisplay();
    engine::Routine StartStage();
    void BuildPage1();
    void DestroyRows(bool page1Rows);
    void LayPage2(bool initial);
    [[nodiscard]] bool RowExpanded(int sno, int index, int step) const;
    void SetGauge(float target);
    void DrawLeft(std::int64_t rest);
    engine::Routine Closing();
    void WinCheck(int level);
    void CountStageIf(bool condition, int cnt);
    [[nodiscard]] bool SendAct(int act);
    [[nodiscard]] std::int64_t StepNeed(int k) const; // collections up to and including step k

    engine::RoutineHandle countdown_{};
    bool countdownRunning_ = false;
    bool closing_ = false;
};

void RegisterMissionNew(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
