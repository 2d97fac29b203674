#pragma once
// The older mission window (main missions in steps, daily missions and their daily total) and its rows.
// Its lists come only from the socket act protocol, so it is built, and shows, only where all three lists
// are present. Each row counts the game events of its mission id; a daily mission tied to a stage counts
// only inside that stage and can download and start it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/mission/MainMissionData.h"
#include "core/records/mission/MissionData.h"
#include "core/records/mission/UserMissionData.h"
#include "core/records/stage/StageListData.h"
#include "core/store/IPopup.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "top_bar/missions/MissionNew.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
} // namespace engine

namespace Tarvo::Top {

class Mission;

// What a counted event adds to an older mission row.
enum class OldCounter { One, Daily, BigWin, MegaWin, UltraWin, FreeSpin, ScatterHit, Coin, ScatterCount, In400, In500 };

struct OldMissionListener {
    Lib::EnumEvent event;
    OldCounter counter;
    friend bool operator==(const OldMissionListener&, const OldMissionListener&) = default;
};

// The listeners of an older mission id; empty for an id that counts nothing.
[[nodiscard]] std::vector<OldMissionListener> OldMissionListeners(int mid);

class MissionItem : public engine::Component {
public:
    engine::Ref<engine::Image> icon, iconMask, gauge;
    engine::Ref<engine::GameObject> downloadImage, lockImage, downloading, rewardIcon;
    engine::Ref<engine::Text> content, counts, rewardValue;
    engine::Ref<engine::Button> iconButton, collectButton;

    int maxCount = 0;
    int currentCount = 0; // -1 once finished
    std::optional<Lib::StageListData> stageData;
    Lib::MissionData missionData;
    std::optional<Lib::MainMissionData> mainData;
    bool isDownload = false;
    float downloadProgress = 0;
    bool gaugeFull = false;
    IconState state = IconState::None;
    engine::Ref<Mission> root;

    [[nodiscard]] int sNo() const { return stageData ? stageData->sNo : 0; }
    [[nodiscard]] const Lib::MissionData& Data() const { return missionData; }
    // The player's record of this mission (shared with the newer missions).
    [[nodiscard]] Lib::UserMissionData& uMissionData() const;

    void InitDaily(const Lib::MissionData& data, std::optional<int> stage);
    void InitMain(const Lib::MainMissionData& data);
    void Refresh();
    void Increase(int v);
    void Collect();
    void IconClick();
    void Download();
    void EventRegister();
    void EventUnRegister();

    // Counters no mission id registers.
    void Ev_GoldLotto() {}
    void Ev_GoldWheel() {}
    void Ev_Buy() {}
    void EvMs_Plot1() { Increase(1); }
    void EvMs_Plot2() { Increase(1); }

    // The counters of the table.
    void CountOne() { Increase(1); }
    void CountDaily();
    void CountBigWin();
    void CountMegaWin();
    void CountUltraWin();
    void CountFreeSpin();
    void CountScatterHit();
    void CountCoin();
    void CountScatterCount();
    void CountIn400();
    void CountIn500();

    // The reward as the row shows and pays it: amount x level factor, cut to its grade.
    [[nodiscard]] std::int64_t RewardAmount() const;

private:
    friend void RegisterOldMission(engine::ComponentRegistry& registry);
    void Listen(bool add);
    void ShowCount();
    void Launch();
    engine::Routine StepReset();
    engine::Routine GaugeMove(float from, float to);
    engine::Routine DownloadCor();
    engine::Routine DownloadDisplay();
    engine::Routine StartStage();
    bool listening_ = false;
};

class Mission : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<engine::GameObject> darkBack, itemPrefab;
    engine::Ref<engine::Toggle> mainPageButton, dailyPageButton;
    engine::Ref<engine::GameObject> mainPage, dailyPage;
    engine::Ref<engine::RectTransform> mainParent, dailyParent;
    engine::Ref<MissionItem> dailyTotal;
    engine::Ref<engine::Text> timeText;
    std::vector<std::pair<int, engine::Ref<MissionItem>>> mainMissions, dailyMissions;
    engine::Ref<MissionItem> lastdownload;
    std::int64_t resetTime = 0;                              // seconds
    engine::Vector2 mainPagePosition{}, dailyPagePosition{}; // the lists' positions, kept across openings
    std::vector<int> downloadQueue;
    bool isDownloading = false;
    bool isInit = false;
    std::string timeFormat = "ENDS IN {0:00} : {1:00} : {2:00}";
    std::shared_ptr<IMissionStageBundles> stageBundles;
    static constexpr const char* dailyMissionDayKey = "dailyMissionDay";

    void EvUI_Mission();
    void Init();
    void OnClick_MainMission();
    void EvMs_StageIn();
    void EvMs_StageOut();
    void EvLobby_StartDownload();
    void EvLobby_EndDownload();
    void ReceiveResponse() {}
    [[nodiscard]] MissionItem* FindItem(int mid) const;
    // Sends the mission-list request of the socket act protocol.
    void SendMissionList();
    void ClosePopup() override;
    void DisablePopup() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend void RegisterOldMission(engine::ComponentRegistry& registry);
    MissionItem* MakeRow(engine::RectTransform* parent);
    void SizeList(engine::RectTransform* parent, std::size_t rows);
    engine::Routine Countdown();
    engine::Routine Closing();
    bool countdownRunning_ = false;
    bool closing_ = false;
};

void RegisterOldMission(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
