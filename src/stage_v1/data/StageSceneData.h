#pragma once
// The data hub of an engine-v1 stage scene (stages 400 and 500): one per stage scene, reached by every
// stage part through SingleTon<StageSceneData>::Instance(), living as long as the scene. It holds the state
// words through which the parts coordinate, the rule records set with the scene and the rule items in
// force, the result buffers, the counters, and the math model read from the stage info document:
// generation tables and level cycling, boosts and the level-first form, hit-rate limits and cancelled
// hits, the generator's steering, the money pools, the saved state and the analytics lines.
//
// Main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/base/SingleTon.h"
#include "core/containers/ImageDictionary.h"
#include "core/records/stage/SpinData.h"
#include "core/records/stage/SpinData1.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/records/user/UsrVal.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "stage_kernel/GenTables.h"
#include "stage_kernel/StageCore.h"
#include "stage_kernel/info/StageInfoSection.h"
#include "stage_kernel/parts/FSResultPopup.h"
#include "stage_kernel/parts/ICommon.h"
#include "stage_kernel/parts/IGen.h"
#include "stage_kernel/parts/IHit.h"
#include "stage_kernel/records/FsSelect.h"
#include "stage_kernel/records/UdpAnalyticsData.h"
#include "stage_v1/data/IRespin.h"
#include "stage_v1/data/JsonMission.h"
#include "stage_v1/data/JsonRule_Engine.h"
#include "stage_v1/data/JsonRule_Gauge.h"
#include "stage_v1/data/StageEnums.h"
#include "stage_v1/data/StageStateLevel.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
class ILocalHandler10000;
} // namespace Tarvo::Lib

namespace Tarvo::StageScene {

using StageKernel::GenTables;
using StageKernel::ICommon;
using StageKernel::IGen;
using StageKernel::IHit;
using StageKernel::IntGridRef;
using StageKernel::IntRow;
using StageKernel::IntRowRef;
using StageKernel::StageParseError;
using StageKernel::UdpAnalyticsData;

class StageSceneData : public Lib::SingleTon<StageSceneData>, public StageKernel::StageCore {
public:
    using Grid = std::vector<std::vector<int>>;
    // One free-spin choice offered by a scatter of type Select.
    using FsSelect = StageKernel::FsSelect;
    // The free-spin result popup on the popup stack.
    using FSResultPopup = StageKernel::FSResultPopup;

    StageSceneData();
    ~StageSceneData() override;

    // ===== Lifecycle, identity and state words (stageState, nextState, preState, hitState and hitFlag
    // are the core's) =====
    engine::Ref<Lib::GlobalData> gData; // taken when the hub comes up
    engine::Ref<engine::Camera> mainCamera;
    EnumStageOption opState = EnumStageOption::Eo_None;
    EnumStageSceneState& stageSceneState = stageState;
    EnumAfterSpinState afterSpinState = EnumAfterSpinState::Es_None;
    EnumReelState reelState = EnumReelState::Es_None;
    EnumSpinbarState spinbarState = EnumSpinbarState::Es_None;
    EnumSpinbarAction spinbarAction = EnumSpinbarAction::Es_None;
    EnumBonusState bonusState = EnumBonusState::Es_None; // Es_SelectEnable is added when the hub comes up
    EnumBonusAction bonusAction = EnumBonusAction::Es_None;
    EnumGenState enumGen = EnumGenState::Es_NS;
    bool shutDownWait = false;
    std::shared_ptr<Lib::ILocalHandler10000> localHandler10000;
    Lib::UserStageData* userStage = nullptr;
    Lib::StageLocClass* uLocClass = nullptr;
    int stageClassLevel = 0; // room class 0 to 2
    int gameId = 0;          // stage number, set with the scene
    int reelCount = 0;
    bool isquitting = false;
    bool loadCompleted = false;
    std::int64_t lastSpinTime = 0; // UTC milliseconds of the last spin end
    // The N-step position (below 0 when no N-step run is active) and its step sizes.
    int nStep = 0, bigStep = 4, subStep = 0;

    // ===== Parts of the stage =====
    std::unique_ptr<IGen> gen; // made by the start-up
    engine::Ref<ICommon> bonus, collect, coinAni, effectPlay;
    std::unique_ptr<IHit> hit; // made by the start-up
    engine::Ref<ICommon> payModule, jackpot, scatter, spinBar, engine;
    engine::Ref<IRespin> respin;
    engine::Ref<engine::GameObject> socialModule;
    std::map<int, SymbolDicItem> symbolImageDic;
    Lib::ImageDictionary imageDic;
    HighlightView highlightPanelName;
    engine::Ref<engine::Transform> skinParent, gaugeParent, slotActionParent, lineParent, spinBarParent, topParent;
    engine::Ref<engine::GameObject> FSPopup;
    engine::Ref<FSResultPopup> fsResultPopup;

    // ===== Rule objects and stage options =====
    JsonRule_Engine jsonRule_Engine;
    JsonRule_Gauge jsonRule_Gauge;
    JsonRule_Line jsonRule_Line;
    JsonRule_Pay jsonRule_Pay;
    JsonRule_Symbol jsonRule_Symbol;
    RuleItem* baseRule = nullptr; // rule.ns, or rule.fs in free spins
    PayRule* payRule = nullptr;   // payNS, or payFS in free spins
    bool isFastSpin = false;
    int fastSymbolInterval = 2;
    bool ChangeSymbol = false;
    std::vector<int> changeSymbolList;
    int expandSymbolId = -1;
    std::vector<int> lockSymbolList;
    bool fastNextSpin = true;
    bool plotBonus = false;
    bool isJackpot = false, isBonus = false, isScatter = false, isCollect = false;
    int lineCount = 0;
    int lineExp = 0;
    int sdataVer = 0; // bit 1: the stage info carried a hit-bonus step table
    std::string plotString;
    std::string plotExternalString, plotFervoExternalString, bonusExternalString;
    std::string gaugeString;
    std::vector<engine::Ref<engine::Text>> nsVerText;

    // ===== Money pools and bonus tuning =====
    float stackRate = 0;
    std::vector<float> _minReward;
    std::vector<float> payRate{1};
    float currentPayRate = 0;
    StageUserState suState;
    std::vector<int>& spinCounts = suState.spinCnt; // normal spins per bet level, shared with suState
    std::vector<int> useBase;
    int jackpotBase = 1000;
    int bonusGameLevel = 0;
    std::vector<int> nTbm;
    int bigCnt = 0;
    float nonGetMoney = 0;
    int bmuCoin = 0;
    [[nodiscard]] int TotalPay() const { return totalPay_; }
    void SetTotalPay(int pay) { totalPay_ = pay; }

    // ===== Generation tables and level cycling ("level" indexes genTable or genTableFS; a table's rows
    // are shared between the lists and the set in force, so a table keeps its urn whichever name reaches it) =====
    std::vector<IntGridRef> genTable, genTableFS;
    std::vector<IntGridRef> arrSymbolListFirstbyBLev, arrSymbolListFirstFSbyBLev;
    std::vector<IntRowRef> arrDivFirstbyBLev, arrDivFirstFSbyBLev;
    std::vector<IntRowRef> arrDivSecondByBLev, arrDivSecondFSByBLev;
    std::vector<IntRowRef> genDivFirstByBLev, genDivFirstFSByBLev;
    std::vector<IntGridRef> genSymbolListFirstByBLev, genSymbolListFirstFSByBLev;
    IntGridRef currentGenTable;
    IntGridRef arrSymbolListFirstNS, arrSymbolListFirstFS, arrSymbolListSecondNS, arrSymbolListSecondFS;
    IntRowRef arrDivFirstNS, arrDivFirstFS, arrDivSecondNS, arrDivSecondFS;
    IntGridRef genSymbolListFirst;
    IntRowRef genDivFirst;
    IntGridRef fsGenTable;
    Grid boostLevGen; // rows of per-level winning-spin counts, 0 skips a level
    std::vector<int> fsLevGen;
    int boostLevGenIdx = 0, fsLevGenIdx = 0;
    int boostGenHitCnt = 0, fsGenHitCnt = 0;
    std::vector<int> genLookUp, baseLookup;
    int lookupIdx = 0;
    std::vector<float> tbmLookup;
    std::vector<IntRowRef> nsHitBaseNor, nsHitBaseCntNor;
    IntRowRef nsHitBase, nsHitBaseCnt; // rows of the tables above: counting into one counts into the table
    float zeroCancelPer = -1;
    std::uint64_t zeroCancelUsed = 0, zeroCancelWin = 0;
    // The old boost-table bag; only the legacy parse fills the tables.
    std::vector<IntGridRef> boostGenTable, arrSymbolListFirstBoost;
    std::vector<IntRowRef> arrDivFirstBoost;
    std::vector<int> boostGenIndex;
    int boostGenNextCnt = 3;
    Grid arrReelNextResult; // an externally given next result

    // ===== Boosts and the level-first form =====
    std::optional<std::vector<int>> levFirst, levUp, levDown; // levFirst not empty selects the level-first form
    std::vector<int> selFirstOrg, selUpOrg, selDownOrg;
    std::vector<int> selFirstRef, selUpRef, selDownRef;
    std::vector<int> sameLevFirst, sameLevUp, sameLevDown;
    std::vector<int> noLevSelStop;
    int noLevCnt = 1;
    int downSpCnt = 0;
    int firstUpDown = 0; // 0 first, 1 up, 2 down
    int nextBoPoint = 0;
    int boostIdx = 0;
    int bagSize = 0;
    bool thDropUp = false, thDropDown = false;
    std::vector<int> htbmtable;
    std::vector<int> gen_canceltable;
    std::vector<std::vector<float>> tbmhtmRate_base, tbmhtmRate_cancel;
    float tbmRate = 0, hbmRate = 0;
    std::vector<int> forceUmbRef;
    float boMulti = 0;
    std::vector<std::vector<float>> boMultiTbl;
    int boStep = 0;
    std::int64_t maxBoStepCoin = 0;
    int isboost = -1;
    Grid boSelCntRef, nBoSelCntRef, boGenSelRef;
    std::vector<int> boGenSel;
    // By level: untouched copies of the tables the boost wild weights are added onto.
    std::map<int, IntGridRef> genTable_boRef, arrSymbolListFirstbyBLev_boRef;
    std::map<int, IntRowRef> arrDivFirstbyBLev_boRef;
    std::vector<int> boForcePer, boForceSymbol;
    std::vector<int> boWild, boWildDiv, boWildMax;
    std::vector<int> boSpPoint, minBoCnt, minBoPer;
    engine::SysRandom boRnd{0}; // seeded when the hub comes up
    int nextBoLowLevel = 0;
    Grid nsHitLow; // no parse fills it

    // ===== Hit-rate limits and cancelled hits =====
    std::vector<float> hitPer, fsHitPer, boHitPer;
    std::vector<std::vector<float>> hitperFUD;
    std::vector<int> maxRegenCnt, fsMaxRegenCnt, boMaxRegenCnt;
    int regenCnt = 0, regenTryCnt = 0;
    int nsHitCnt = 0, nsSpinCnt = 0, fsHitCnt = 0, fsSpinCnt = 0;
    std::vector<BaseHitConf> baseHits;
    std::vector<std::vector<BaseHitEx>> baseHitEx;
    std::vector<int> baseHitExLev;
    BaseHitConf currentCancelHit;
    std::vector<BaseHitEx> currentCancelHitEx;
    int cancelHitCount = 0, currentCHitCount = 0, currentCHitTurn = 0, currentCancelHitTurnIndex = 0,
        currentCancelHitIndex = 0;
    bool hitcanceled = false;
    int canceledPay = 0, cancelSave = 0;
    int htbm = 0, htbmCnt = 0;
    bool gencancel = false;
    std::vector<int> gen_cancel;
    Grid cancelGenTable;
    Grid arrCancelSymbolListFirst;
    std::vector<int> arrDivCancelHit;

    // ===== Steering of the generator =====
    std::vector<int> forceHit, forceHitRange;
    int maxSerialNoHit = 5, currentSerialNoHit = 0;
    std::vector<int> forceHitSymbols{12};
    std::vector<int> forceFs, forceFsRange;
    int maxSerialNoFS = 0, currentSerialNoFS = 0;
    std::vector<float> maxFSPer;
    std::vector<int> forceFs2HitPer{30};
    int forceFs2Max = 2;
    int forceFs2Cnt = 0;
    int forceFs2HitPerRange = 10;
    std::vector<int> fsForceHitRange{5};
    int fsForceHitCurrent = -1;
    int fsForceHitLine = 2;
    std::vector<int> fsForceHitSymbol{8, 9};
    std::vector<int> hitBase;
    bool isBaseHit = true;
    std::vector<int> symbolHitLow;
    std::vector<int> symbolHitCntRef, symbolHitCnt;
    // Distribution tables of the symbol-role options; only the legacy parse fills them.
    std::vector<int> distNSRef, distFSRef, distTableNS, distTableFS, perOneTableRef, perOneTable, perOneSymbols,
        hitSlots;
    bool genReady = false;
    std::uint32_t totalSpinCount = 0, fsGenCount = 0;

    // ===== Result buffers of a spin (the windows, their scored copies, the strips and their lengths,
    // normal-spin and free-spin, are the core's) =====
    Grid arrReelFixed; // per reel cell: a locked symbol or -1
    std::vector<bool> lockedReel, exportLockTable;
    std::vector<bool> expandReel, expandReelCurrent;
    std::vector<int> payList, payListCurrent;
    std::vector<const Grid*> hitList, oldHitList; // all-ways win records and their highlight copies
    Grid resultBonus, resultScatter, resultJackpot, resultBonusCurrent, resultScatterCurrent, resultJackpotCurrent,
        resultScatterNoChange;
    std::map<int, Grid> resultCollect, resultCollectCurrent;
    std::map<int, std::vector<engine::Ref<engine::Component>>> resultCollectSlots;
    std::vector<EnumJackpotGrade> jackpotPay;
    int bonusPay = 0, scatterCount = 0, scatterPay = 0, scatterPayCurrent = 0;
    EnumWinLevel winLevel = EnumWinLevel::Normal;
    // The highlight plan of the spin.
    std::deque<const Grid*> effectQueue;
    Grid allPlayData;
    const Grid* currentPlayData = nullptr;
    std::deque<int> effectLineQueue;
    std::vector<int> allPlayLineData;
    std::deque<int> effectLineAmountData;
    int currentPlayLine = -1, currentPlayLineAmount = 0;
    int effectPlayCount = 0;
    std::vector<int> hitSymbolCnt;
    int changeSymbolCount = 0;
    bool expandSpin = false;

    // ===== Saved state =====
    std::optional<StageStateLevel> currentLevel;
    std::optional<FreeSpinState> fsState;
    std::optional<BonusState> bonusSaveState;
    bool isSaving = false;
    int fsCnt = 0, fsMax = 0;

    // ===== Analytics =====
    nlohmann::ordered_json nsudpobj = nlohmann::ordered_json::object(), fsudpobj = nlohmann::ordered_json::object(),
                           boudpobj = nlohmann::ordered_json::object(), stageudpobj = nlohmann::ordered_json::object();
    std::map<std::string, int> umbdic, gcoinDic;
    nlohmann::ordered_json umbObject = nlohmann::ordered_json::object(), gcoinObject = nlohmann::ordered_json::object();
    UdpAnalyticsData udpAnalyticsData;
    std::map<std::string, nlohmann::ordered_json> unityAnalyticsParam;
    std::uint32_t noHitCount_analytics = 0, hitCount = 0, smallHitCount = 0, normalHitCount = 0, bigWinCount = 0,
                  megaWinCount = 0, UltraWinCount = 0, showPaytableCount = 0;
    int sCnt = 100, nsCnt = 30, hsCnt = 100, hnsCnt = 30; // report intervals in spins
    std::int64_t startMoney = 0;
    std::int64_t startTime = 0, stopTime = 0; // unix milliseconds of the play period
    std::int64_t nonPlayTime = 0;
    std::int64_t baStartCoin = 0;
    int baUsed = 0;

    // ===== Spin batch and spin bar (spinData, betMoney, betLevel and betPerLine are the core's) =====
    std::vector<float> betMoneyList;
    int betLevelSt = 0, betLevelEn = 0;
    int autoCnt = 0;
    std::string displayMent;
    int betselectActCount = 0;
    std::int64_t lastBetShowDay = 0; // yyyyMMdd
    int totalNSSpin = 0, totalHit = 0, totalUsed = 0, totalWinCoin = 0;
    int noHitCount = 0;
    int spinCount = 0;
    std::int64_t wCoin = 0;
    int fsGetCoin = 0, fsOutCoin = 0;
    std::int64_t fsMoney = 0;
    int fsTotalMoney = 0;
    std::vector<FsSelect> fsSelect;

    // ===== Presentation timings and bonus-game values =====
    float bonusResultTime = 0, bonusEndWaitTime = 1;
    float slotWidth = 0, slotHeight = 0;
    bool mask = false;
    float nudgingTime = 1, changeWaitTime = 0, lockingTime = 0, FSChangeTime = 0;
    int lockingCount = 0;
    std::vector<float> currentSelPer = std::vector<float>(6, 0.2f);
    std::vector<std::vector<float>> selPer;
    std::vector<float> bigSelPer;
    std::vector<int> winTable;
    bool manipulate = false, bigbonusWin = false;
    bool selectEnable = true;
    int selectedIndex = 0, selectedMultiplierIndex = 0;
    bool winBonusGame = false;
    int bonusFailCount = 0, jackpotTryCount = 0, jackpotGaugeLevel = 0;
    float multiplier = 0;

    // ===== Room seats, jackpot bidding and the stage mission board =====
    int socialCount = 0;
    std::vector<Lib::UsrVal> socialData;
    std::uint64_t jackpotTimeAmount = 0;
    int jackpotBetCount = 0, jackpotMyBet = 0, jackpotTopChip = 0, jackpotRank = 0;
    std::string jackpotTopName, jackpotTopUid, jackpotTopFbId;
    bool jackpotTopChanged = false;
    JsonMission msJson;
    EnumMissionType msType{};
    EnumMissionTypeState msTypeState{};
    int msPriceAdd = 0, msCurrentAdd = 0;
    bool msFlag = false;
    std::vector<Lib::SpinData1> spinData1;
    int oldSpinCount = 0;

    // ===== State-flag operations (CheckState, SetHitState, RemoveHitState, CheckHitFlag, IsScatterHit and
    // GetBetMoney are the core's) =====
    void SetSpinbarAction(EnumSpinbarAction act);
    // Answer, then clear the asked bits whatever the answer.
    [[nodiscard]] bool CheckSpinbarAction(EnumSpinbarAction act);
    [[nodiscard]] bool SpinbarActive() const;
    [[nodiscard]] bool CheckWinLevel(EnumWinLevel level) const { return level == winLevel; }
    [[nodiscard]] int CheckScatterCount() const { return scatterCount; }
    [[nodiscard]] bool IsShutdownWait() const { return shutDownWait; }

    // Installs the seven stage hooks of the global store; they answer the defaults once this hub is gone.
    void InstallHooks(Lib::GlobalData& gd);

    // ===== Listeners and their handlers =====
    // The sixteen listeners of the hub's life; the start-up adds them, the scene's end takes them away.
    void EventRegister();
    void EventUnRegister();
    void PlayEnable();
    void Pause();
    void EvPlay_PlayOff();
    void UnPause();
    // Leaving the stage: the undecided win credited, the notice call stopped, the spin batch settled.
    void EvSd_SendLast();
    void EvSd_SetLevelUp();
    void EvSd_SetExpChangeTime();
    void EvSd_ShutdownWait();
    void EvSd_CopyBetMoney();
    void Ev_SaveSpinState();
    void Ev_SaveState();
    void Ev_SaveStateLocal();
    void Ev_SaveStateNow();
    // The spin the cycle has just settled is kept on the device at once (the player with the stage's
    // state text), so a killed process comes back after it; nothing is kept with `keepSettledSpins` off.
    void SaveSettledSpin();
    bool keepSettledSpins = true; // a run that never comes back keeps nothing
    void Ev_LoadState();
    // A received jackpot redistribution goes into the tail of the save-money table.
    void EvNetSd_1040();
    void OnSceneLoaded(const engine::Scene& scene);
    void OnSceneUnloaded(const engine::Scene& scene);

    // ===== Seams filled by the parts built elsewhere; each is used only when set =====
    struct Seams {
        // The loading scene's progress gauge grows by the amount.
        std::function<void(float)> progressAdd;
        // The sound the next EvSn_Play plays; the engine's routine that closes the free spins after the
        // result popup's wait.
        std::function<void(int)> setSoundType;
        std::function<void()> startFsAutoClose;
        // The jackpot's tuning: its big-jackpot appearance and jackpot count; its grades' values.
        std::function<void(int)> setBigAppear, setJackpotCount;
        std::function<int()> getBigAppear;
        std::function<void(const std::vector<std::int64_t>&)> setRedist;
        std::function<std::vector<int>()> getRedist;
        // Where the stage's game-log lines go instead of the game-log collector (a test's recorder).
        std::function<void(const std::string&)> sendLog;
        // Whether the loading gauge is full (unset: the stage is on screen).
        std::function<bool()> loadingGaugeFull;
    } seams;

    // ===== What the spin cycle asks of the hub (StageSceneCycle.cpp) =====
    // The room class's stage pools, made when the record lacks them.
    [[nodiscard]] Lib::StageInfo* ClassInfo();
    // The record of room class `rc`, made when the stage record lacks it; none without a stage record.
    [[nodiscard]] Lib::UserStageClass* MadeRoomClass(int rc);
    void CheckAnalytics();
    void SendFSUdpAnalytics();

    // ===== Generation state and level cycling =====
    // The generation state from the boost spins left and the free spins; SetBoostLev also takes the
    // lookup position outside boost spins and answers the one it found.
    void SetBoost();
    int SetBoostLev();
    // The lookup position of the player's boost points.
    [[nodiscard]] int SetLookUp() const;
    // The level step before each draw; SetGenDataNew is its level-first form.
    void SetGenData();
    void SetGenDataNew();
    // Skips the zero entries from `index`, then switches to its level's tables.
    void ChangeLevGen(const std::vector<int>& levels, int& index);
    void ChangeGentable(int level);
    void ChangeGentable_old(int level);
    void SetBoGenSel();
    void SelectBoostGenTable();
    void SetNS();
    void SetFS();
    void ChangeBoostGenIndex();
    void SetNextResult(const Grid& table) { arrReelNextResult = table; }

    // ===== Start-up parse of the stage info document =====
    // Called by the stage start-up only: registers the listeners, builds the result buffers, parses the
    // stage info document and derives the options from the rules. A model that cannot work stops it: the
    // error is kept in `startError`, and the stage goes no further.
    std::optional<StageParseError> Init();
    std::optional<StageParseError> startError;
    // Stored per-stage values, then the stage info text.
    [[nodiscard]] std::optional<StageParseError> InitExternal();
    [[nodiscard]] std::optional<StageParseError> SetExternal(const nlohmann::ordered_json& root);
    // The older document form, the model under "opt": with today's generation keys, and with plain arrays
    // under "table", "boost" and "cheat" (the only reader of the boost table bag and the distribution tables).
    void SetExternal_old(const nlohmann::ordered_json& root);
    void SetExternal_old1(const nlohmann::ordered_json& root);
    // The free-spin generation, reel and symbol options fall back to the normal-spin ones.
    void InitFSData();
    [[nodiscard]] std::optional<StageParseError> CheckRules();
    [[nodiscard]] std::optional<StageParseError> CheckPays();
    // A list of tables and their derived structures (urns empty).
    void RebuildNsTables(const std::vector<IntGridRef>& tables);
    void RebuildFsTables(const std::vector<IntGridRef>& tables);
    // The level row in force: boostIdx in the level-first form, else genLookUp[lookupIdx].
    [[nodiscard]] int LevelRow() const;

    // ===== Boosts and the boost-point level choice =====
    void SetupBoost();
    void SetBoostCnt();
    void SetBoUnit();
    void SetBoostLevNew();
    [[nodiscard]] int BoostPointMode() const;
    // The end of a boost run: the spin batch settled, then the level step.
    void IncreaseBoostLevel();
    void ResetBoost();
    [[nodiscard]] int MaxBoostLevel() const;
    [[nodiscard]] int MaxBoLowLevel() const;
    // Opens the boost-chance offer once the store has its prices.
    engine::Routine BoostChanceCor();
    void SetBoostCnt_old();

    // ===== Money pools and jackpot tuning =====
    // Feeds both pools for one paid spin; nothing while boost spins remain.
    void SaveMoney();
    // Takes a payout out of the bonus pool; nothing during an N-step run.
    void TakeMoney(float money);
    [[nodiscard]] int SavedMoney();
    [[nodiscard]] float MinReward();
    [[nodiscard]] float AvgTotalBet() const;
    [[nodiscard]] float ABM() const;
    void SetBigAppear(int bigappear);
    void SetJackpotCount(int cnt);
    void SetRedist(const std::vector<std::int64_t>& redist);
    [[nodiscard]] int GetBigAppear() const;
    [[nodiscard]] std::vector<int> GetRedist() const;

    // ===== Hit-rate limits and cancelled hits =====
    // True: the drawn result without a win may stand. The argument is not read.
    [[nodiscard]] bool CheckHitPer(int& hitCnt);
    void SetCancelHit();
    void SetCancelHitEx();

    // ===== Stage state save and restore =====
    // Reads the room class's saved state into the hub's fields. A text of another player, or one that does
    // not read, is dropped (the stage's stored jackpot state with it) and the stage opens fresh.
    void StateLoad();
    // Applies the saved state to the stage's parts.
    void ChangeState();
    // Makes the drawn window agree with the saved locks; false when nothing was locked.
    [[nodiscard]] bool ImportLock();
    // Brings currentLevel up to date with the hub.
    void StateSave();
    // A saved text handed over for upload with act 11000.
    void SendSaveData(const std::string& jsonstr);
    // The free-spin result popup: opened once no other popup is open, with the result sound when asked and
    // the engine's automatic close with `autoclose`; closed by taking it off the popup stack.
    void FsResult(bool autoclose, bool sound);
    void FSResultClose();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void ComeUp();
    void BuildBuffers(const RuleItem& item, Grid& first, Grid& firstHit, Grid& result, Grid& second,
                      std::vector<int>& slotCnt, bool fixed);
    engine::Routine StartCor();
    void BoostChanceOffer();
    [[nodiscard]] int BoostSpins() const;
    void StepLevel(const std::vector<int>& row, bool changed);
    [[nodiscard]] bool Boosting() const;
    void ProgressAdd(float amount) const;
    [[nodiscard]] std::string ClassKey(const char* what) const;
    void ApplySavedState();
    void SelectSavedGenTable();
    void WriteStateText();
    void SaveAndUpload();
    int sceneLoadedId_ = 0, sceneUnloadedId_ = 0;
    bool listening_ = false;
    int totalPay_ = 0;
};

// Registers the hub ("v1:StageSceneData") with the fields its scene sets.
void RegisterStageSceneData(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene
