#pragma once
// The data hub of an engine-v2 stage scene: one per stage scene, reached by every stage part through
// SingleTon<StageSceneData>::Instance(), living as long as the scene. It holds the state flag words through
// which the parts coordinate, the rule records set with the scene and the rule items in force, the result
// buffers, the counters, and the math model parsed from the stage info document: generation tables with
// their urns and level cycling, boost tables and levels, boost-point modes and level bags, hit-rate limits
// and cancelled wins, and the stage money pools. It answers the global store's seven stage hooks.
//
// Main thread only. The operations are spread over a few sources by concern: flags and small handlers
// (StageSceneData.cpp), level cycling (StageSceneGen.cpp), boosts (StageSceneBoost.cpp), level bags
// (StageSceneBoUnit.cpp), pools and hit rates (StageSceneMoney.cpp), the stage info parse
// (StageSceneExternal.cpp).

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
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "core/records/user/UsrVal.h"
#include "core/settings/BuyItemInfo.h"
#include "core/store/IPopup.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "stage_kernel/PendingStrips.h"
#include "stage_kernel/StageCore.h"
#include "stage_kernel/info/StageInfoSection.h"
#include "stage_kernel/parts/FSResultPopup.h"
#include "stage_kernel/plots/PlotStateText.h"
#include "stage_kernel/records/FsSelect.h"
#include "stage_v2/data/BaseHitConf.h"
#include "stage_v2/data/GenTables.h"
#include "stage_v2/data/ICommon.h"
#include "stage_v2/data/IGen.h"
#include "stage_v2/data/IHit.h"
#include "stage_v2/data/IRespin.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/data/JsonRule_Symbol.h"
#include "stage_v2/data/StageEnums.h"
#include "stage_v2/data/StageParts.h"
#include "stage_v2/data/StageSeams.h"
#include "stage_v2/data/StageState.h"
#include "stage_v2/data/StageStateLevel.h"
#include "stage_v2/data/UdpAnalyticsData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
class ILocalHandler10000;
} // namespace Tarvo::Lib

namespace Tarvo::StageScene_v2 {

namespace Play {
class SlotAction;
}

// A stage info document that cannot be used: the message names the mismatch or the missing key.
using StageKernel::StageParseError;

class StageSceneData : public Lib::SingleTon<StageSceneData>, public StageKernel::StageCore {
public:
    // One free-spin choice offered by a scatter of type Select.
    using FsSelect = StageKernel::FsSelect;

    // The free-spin result popup on the popup stack.
    using FSResultPopup = StageKernel::FSResultPopup;

    StageSceneData();
    ~StageSceneData() override;

    // --- State flag words (nextState, preState, hitState and hitFlag are the core's) ---
    EnumStageSceneState& enumStageState = stageState;
    EnumSpinbarState spinbarState = EnumSpinbarState::Es_None;
    EnumSpinbarAction spinbarAction = EnumSpinbarAction::Es_None;
    EnumBonusState bonusState = EnumBonusState::Es_None;
    EnumBonusAction bonusAction = EnumBonusAction::Es_None;
    EnumReelState reelState = EnumReelState::Es_None;
    EnumAfterSpinState afterSpinState = EnumAfterSpinState::Es_None;
    EnumGenState enumGen = EnumGenState::Es_NS;
    EnumStageOption opState = EnumStageOption::Eo_None;
    EnumWinLevel winLevel = EnumWinLevel::Normal;

    // --- Links to the rest of the game ---
    engine::Ref<Lib::GlobalData> gData; // the global store outlives the stage, but not the engine's teardown
    int gameId = 0;
    int stageClassLevel = 0; // the room class the player entered with
    Lib::UserStageData* userStage = nullptr;
    Lib::StageLocClass* uLocClass = nullptr;
    std::shared_ptr<Lib::ILocalHandler10000> localHandler10000;
    engine::Ref<IJackpotAccess> jackpot;
    StageReportSeams reports;
    StageFeatureSeams features;
    StageStateSeams stateSeams;
    bool isquitting = false;
    bool loadCompleted = false;

    // --- The stage's parts, named by the scene; a part the stage lacks stays empty ---
    engine::Ref<ICommon> spinBar, bonus, scatter, collect, coinAni, payModule, engine;
    engine::Ref<IEffectPlay> effectPlay;
    // Made by the stage start-up; the hub owns them and lets them go when the stage closes.
    std::unique_ptr<Lib::IGen> gen;
    std::unique_ptr<Lib::IHit> hit;
    // Scene anchors of the come-up: where the top bar goes, the stage's camera, the room-players panel.
    engine::Ref<engine::GameObject> socialModule;
    engine::Ref<engine::Transform> topParent; // the stage's top parent, stretched to the screen width
    engine::Ref<engine::Camera> mainCamera;
    // Coins at the come-up: in level units for the analytics, and as they were.
    std::int64_t baStartCoin = 0;
    std::int64_t firstMoney = 0;   // the player's coins when the hub came up
    std::int64_t baUsed = 0;       // bet rate times lines, summed over paid spins
    std::int64_t lastSpinTime = 0; // UTC milliseconds of the last spin end

    // --- Rule records set with the scene, and the rule items in force ---
    JsonRule_Engine jsonRule_Engine;
    JsonRule_Line jsonRule_Line;
    JsonRule_Pay jsonRule_Pay;
    JsonRule_Symbol jsonRule_Symbol;
    RuleItem* baseRule = nullptr; // rule.ns or rule.fs
    PayRule* payRule = nullptr;   // payNS or payFS
    int reelCount = 0;

    // --- Stage options ---
    bool optFastSpin = false, optChangeSymbol = false, optJackpot = false, optBonus = false, optScatter = false,
         optCollect = false, optFastNextSpin = true, optPlotBonus = false, optNoBonusFs = false, optMask = false;
    float optSlotWidth = 0, optSlotHeight = 0;
    float optNudgingTime = 1, optChangeWaitTime = 0, optLockingTime = 0, optFSChangeTime = 0;
    int optFastSymbolInterval = 2;
    float optBonusResultTime = 0, optBonusEndWaitTime = 1;
    int optJackpotBase = 1000;
    std::vector<FsSelect> optFsSelect;
    std::vector<engine::Ref<engine::Text>> fsSelectMulti, fsSelectCnt; // labels of the choices
    std::vector<engine::Ref<engine::Text>> nsVerText;                  // show which normal-spin model runs

    // --- Symbols and view ---
    std::vector<int> changeSymbolList;
    int expandSymbolId = -1;
    std::vector<int> lockSymbolList;
    int symbolCoin = 2;
    std::vector<float> symbolCoins;
    float symbolTransparency = 1;
    std::vector<int> nonTransparentSymbols;
    int lockingCount = 0, changeSymbolCount = 0, effectPlayCount = 0;

    // --- Reel view: each symbol's pictures and size, and the holder of the animated symbols ---
    std::map<int, SymbolDicItem> symbolImageDic;
    engine::Ref<engine::Transform> slotActionParent;
    // The scene's pictures by symbol id; Init puts them into symbolImageDic (ids it already has stay).
    std::vector<SymbolDicItem> symbolImages;

    // --- Bet data (betMoney, betLevel and betPerLine are the core's) ---
    std::vector<float> betMoneyList;
    int lineCount = 0;
    int autoCnt = 0;
    StageUserState suState;
    std::vector<int>& spinCounts = suState.spinCnt; // spins made at each bet level
    int lineExp = 0;
    std::string displayMent;

    // --- Result buffers: of the pre-drawn next spin and of the last evaluated spin (the windows, their
    // scored copies, the strips and their lengths, normal-spin and free-spin, are the core's) ---
    using Grid = std::vector<std::vector<int>>;
    // The strips' scroll cells the generator left to be drawn when first read; ReelSecond draws them.
    StageKernel::PendingStrips pendingStrips;
    // pReelSecond with every cell drawn: what the reels scroll through.
    Grid& ReelSecond() {
        pendingStrips.Draw(pReelSecond);
        return pReelSecond;
    }
    Grid arrReelNextResult, arrReelFixed, arrReelFixedCoin;
    Grid heldCellsSaved; // the storage of the saved state's held cells between two saves
    std::vector<bool> lockedReel, expandReel, expandReelCurrent, exportLockTable;
    std::vector<int> hitSlots;
    Grid resultBonus, resultScatter, resultJackpot, resultBonusCurrent, resultScatterCurrent, resultJackpotCurrent,
        resultScatterNoChange;
    std::map<int, Grid> resultCollect, resultCollectCurrent;
    // Per collect symbol, the reel cells that show it in the spin on screen: the reel group gathers them
    // after each spin, before the plot hears its action, and the plots read them from here.
    std::map<int, std::vector<engine::Ref<Play::SlotAction>>> resultCollectSlots;
    std::vector<int> payList, payListCurrent;
    std::vector<EnumJackpotGrade> jackpotPay;
    int bonusPay = 0;
    int scatterCount = 0, scatterPay = 0, scatterPayCurrent = 0;
    // The stage features: the respin part (none on most stages) and the extra scatter pay of the drawn result.
    engine::Ref<IRespin> respin;
    std::int64_t totalWinCoin = 0;

    [[nodiscard]] int TotalPay() const { return totalPay_; }
    void SetTotalPay(int pay) { totalPay_ = pay; }

    // --- Win highlights, rebuilt by the evaluator when a spin starts; a record points into the
    // evaluator's own pools and stays valid while the evaluator lives ---
    std::deque<const Grid*> effectQueue;
    std::deque<int> effectLineQueue, effectLineAmountData;
    Grid allPlayData;
    const Grid* currentPlayData = nullptr;
    std::vector<int> allPlayLineData;
    int currentPlayLine = -1, currentPlayLineAmount = 0;
    std::vector<const Grid*> hitList, oldHitList; // all-ways win records and their highlight copies
    // Win presentation art: the panel sprites by name, the names of the highlight panels, and the parent
    // of a payline display made at run time.
    Lib::ImageDictionary imageDic;
    HighlightView highlightPanelName;
    engine::Ref<engine::Transform> lineParent;
    // Free-spin triggers drawn and spins played in this stage scene, for the trigger rate.
    std::uint32_t fsGenCount = 0, totalSpinCount = 0;

    // --- Free-spin, bonus and plot counters ---
    int fsCnt = 0, fsMax = 0;
    std::int64_t fsMoney = 0;
    int fsTotalMoney = 0;
    // A run won by the first normal-spin result after a run, which is drawn while the ending run still
    // shows its counts: it takes its place when the stage is back in normal spins.
    struct FsAwardAfterRun {
        int cnt = 0;
        bool startMoney = false;
        std::int64_t fsMoney = 0;
        int fsTotalMoney = 0;
    };
    std::optional<FsAwardAfterRun> fsAwardAfterRun;
    float multiplier = 1;
    int selectedFs = 0;
    int fsHitCnt = 0, fsSpinCnt = 0, nsHitCnt = 0, nsSpinCnt = 0;
    int fsGetCoin = 0, fsOutCoin = 0;
    int bonusGameLevel = 0;
    // The engine's bonus action was asked for between cycles (by a plot's catch or a restored state),
    // not by a cycle that waits on the game before it hands the bar back.
    bool bonusBetweenCycles = false;
    int selectedIndex = 0, selectedMultiplierIndex = 0;
    int bonusFailCount = 0, bigBonusTryCount = 0, bigBonusGaugeLevel = 0;
    float countStopInterval = 0;
    std::vector<int> bonusCnt;
    std::vector<float> payRate{1};
    float currentPayRate = 0;
    std::vector<float> currentSelPer = std::vector<float>(6, 0.2f);
    std::vector<std::vector<float>> selPer;
    std::vector<float> bigSelPer;
    std::vector<std::vector<int>> winTableRef;
    std::vector<int> winTable;
    int inStageLevel = 0;
    int nStep = 0; // 0 or more while the scripted first cycle of the lowest room class runs, -1 afterwards
    int subStep = 0;
    std::vector<int> nTbm;
    int bigCnt = 0;
    int coin11500 = 0;
    std::string plotString;
    // A save leaves the plot's text owed, to be written when it is read or stored: the simulator saves
    // at every spin and never comes back to read it.
    bool plotTextOnRead = false;
    bool plotTextOwed = false;                           // plotString is yet to take plotParts
    StageKernel::PlotStateText::PlotTextParts plotParts; // what the plot said at the last save
    // plotString, written first when a save left it owed.
    const std::string& PlotText();
    std::string plotExternalString, plotFervoExternalString, bonusExternalString;
    std::string gaugeString;

    // --- Spin bar periphery: bar layout, pay table, jackpot-time panel, bid popup, room players ---
    std::uint64_t jackpotTimeAmount = 0;
    int jackpotTopChip = 0, jackpotMyBet = 0, jackpotBetCount = 0, jackpotRank = 0;
    std::string jackpotTopName, jackpotTopUid, jackpotTopFbId;
    bool jackpotTopChanged = false;
    std::vector<Lib::UsrVal> socialData; // the room's players at entry
    int socialCount = 0;
    std::optional<Lib::UsrVal> selectedSocial; // the room player picked on the panel; only the socket client sets it

    // --- Saved state ---
    std::optional<StageStateLevel> currentLevel;
    std::optional<FreeSpinState> fsSaveState;
    std::optional<BonusState> bonusSaveState;
    bool isSaving = false;

    // --- Generation tables and urns ---
    std::vector<IntGridRef> genTable, genTableFS;
    std::vector<IntGridRef> genTableFSSelect; // one table per free-spin option
    std::vector<IntRowRef> arrDivFirstbyBLev, arrDivSecondByBLev, genDivFirstByBLev;
    std::vector<IntGridRef> arrSymbolListFirstbyBLev, genSymbolListFirstByBLev;
    std::vector<IntRowRef> arrDivFirstFSbyBLev, arrDivSecondFSByBLev, genDivFirstFSByBLev;
    std::vector<IntGridRef> arrSymbolListFirstFSbyBLev, genSymbolListFirstFSByBLev;
    // By free-spin option.
    std::vector<IntRowRef> arrDivFirstFSbySelect, arrDivSecondFSBySelect, genDivFirstFSBySelect;
    std::vector<IntGridRef> arrSymbolListFirstFSbySelect, genSymbolListFirstFSBySelect;
    // Untouched copies of the tables of the wild bag (boost wild weights are added onto these).
    std::map<int, IntGridRef> genTable_boRef, arrSymbolListFirstbyBLev_boRef;
    std::map<int, IntRowRef> arrDivFirstbyBLev_boRef;
    // The active set that the generator reads.
    IntGridRef currentGenTable;
    IntGridRef arrSymbolListFirstNS, arrSymbolListFirstFS, arrSymbolListSecondNS, arrSymbolListSecondFS;
    IntRowRef arrDivFirstNS, arrDivFirstFS, arrDivSecondNS, arrDivSecondFS;
    IntRowRef genDivFirst;
    IntGridRef genSymbolListFirst;
    // The cancel bag.
    std::vector<std::vector<int>> cancelGenTable, arrCancelSymbolListFirst;
    std::vector<int> arrDivCancelHit;
    // Count tables of the dist options, filled by the stage-200 plot.
    std::vector<int> distNSRef, distFSRef, distTableNS, distTableFS, perOneTableRef, perOneTable, perOneSymbols;
    bool genReady = false;
    int bagSize = 0;
    // The shuffled boost-table list that nothing draws from.
    std::vector<IntGridRef> boostGenTable, arrSymbolListFirstBoost, arrSymbolListFirstNonBoost;
    std::vector<IntRowRef> arrDivFirstBoost, arrDivFirstNonBoost;
    std::vector<int> boostGenIndex;
    int boostGenNextCnt = 3;
    IntGridRef fsGenTable;

    // --- Level cycling ---
    std::vector<std::vector<int>> gen_lev; // level rows: entry t = winning spins on table t, 0 = skip
    std::vector<int> gen_fslev;
    int genLevIdx = 0, fsGenLevIdx = 0;
    // The base-hit rows in use are rows of the tables, so counting into nsHitBaseCnt counts into the table.
    IntRowRef gen_base, nsHitBaseCnt;
    std::vector<IntRowRef> nsHitBaseNor, nsHitBaseCntNor;
    // Low-level base-hit limits and their counters, per level row; no document fills them.
    std::vector<std::vector<int>> nsHitLow, nsHitLowCnt;
    bool gen_cancel = false;
    std::vector<int> gen_canceltable;
    std::optional<std::vector<int>> levFirst, levUp, levDown; // set: level rows come from the level bags
    std::vector<int> selFirstOrg, selUpOrg, selDownOrg, selFirstRef, selUpRef, selDownRef;
    std::vector<int> sameLevFirst, sameLevUp, sameLevDown, noLevSelStop;
    int noLevCnt = 1;
    int downSpCnt = 0;
    int selectedGenLev = 0;
    int nextBoPoint = 0;
    int firstUpDown = 0; // boost-point mode: 0 first-purchase points, 1 boost points, 2 none
    std::vector<int> genLookUp, baseLookup;
    std::vector<float> tbmLookup;
    int lookupIdx = 0;
    bool useBase = false;
    std::vector<int> bonusUseBase; // per bonus step, 1 = the step pays its base reward only (the act tuning's)
    int sdataVer = 0;              // bit 1: the document gave win limits per mode
    std::map<std::string, int> gcoinDic;

    // --- Steering ---
    std::vector<int> forceHit, forceHitRange;
    int maxSerialNoHit = 5, currentSerialNoHit = 0;
    std::vector<int> forceHitSymbols{12};
    std::vector<int> forceFs, forceFsRange;
    int maxSerialNoFS = 0;
    std::vector<float> maxFSPer;
    int forceFs2Max = 2, forceFs2Cnt = 0, currentSerialNoFS = 0;
    std::vector<int> forceFs2HitPer{30};
    int forceFs2HitPerIdx = 0, forceFs2HitPerRange = 10;
    std::vector<int> fsForceHitRange{5};
    int fsForceHitCurrent = -1;
    int fsForceHitLine = 2;
    std::vector<int> fsForceHitSymbol{8, 9};
    int currentCHitTurn = 0, currentCHitCount = 0, lastCHitCount = 0, lastCHitTurn = 0;
    bool isfake2Sc = false, hitcanceled = false, hitcancelcurrent = false;
    bool isBaseHit = true;
    std::vector<BaseHitConf> baseHits;
    std::vector<std::vector<BaseHitEx>> baseHitEx;
    std::vector<int> baseHitExLev;
    std::optional<BaseHitConf> currentBaseHit;
    std::vector<BaseHitEx> currentBaseHitEx;
    int currentBaseHitIndex = 0;
    int baseHitCount = -1;
    int htbm = 0;
    std::vector<int> htbmtable;
    int htbmCnt = 0;
    int canceledPay = 0;
    int bmuCoin = 0;
    std::vector<int> forceUmbRef;
    float zeroCancelPer = -1;
    std::uint64_t zeroCancelUsed = 0, zeroCancelWin = 0;
    bool thDropUp = false, thDropDown = false;
    std::vector<float> hitPer, fsHitPer, boHitPer;
    std::vector<std::vector<float>> hitperFUD;
    std::vector<int> maxRegenCnt, boMaxRegenCnt, fsMaxRegenCnt;
    int regenCnt = 0, regenTryCnt = 0, fsRegenCnt = 0;
    int boostGenHitCnt = 0, fsGenHitCnt = 0;
    float hbmRate = 0, tbmRate = 0;
    std::vector<std::vector<float>> tbmhtmRate_base, tbmhtmRate_cancel;

    // --- Boosts ---
    int boostIdx = 0;
    float boMulti = 1;
    std::vector<std::vector<float>> boMultiTbl;
    std::int64_t maxBoStepCoin = 0;
    int boStep = 0;
    int isboost = -1;
    std::vector<std::vector<int>> boSelCntRef, nBoSelCntRef, boGenSelRef;
    std::vector<int> boGenSel;
    std::vector<int> boWild, boWildDiv, boWildMax, boSpPoint, minBoCnt, minBoPer;
    engine::SysRandom boRnd{0};

    // --- Pools ---
    float stackRate = 0;
    float tbmPer = 0;
    float tbmInitPer = 0;
    std::vector<float> _minReward;
    float nonGetMoney = 0;

    // --- Scene anchors ---
    engine::Ref<engine::GameObject> FSPopup; // the free-spin result popup's object
    // Where the stage's parts hang their objects, set with the scene.
    engine::Ref<engine::Transform> reelBackParent, reelBackFSParent, reelHighlightBackParent, reelParent, gaugeParent,
        skinFSParent, gaugeFSParent, slotHighlightParent, reelHighlightParent, clickSpinAreaParent, jackpotParent,
        spinBarParent, plotParent;
    engine::Ref<FSResultPopup> fsResultPopup;
    engine::Ref<engine::GameObject> skinParent; // the stage's skin; its parts report their own loading

    // --- Analytics accumulators used here: the open spin batch `spinData` is the core's ---

    // --- Win count-up and stage analytics: the presenter, its hit counters and the game-log counters ---
    std::uint32_t hitCount = 0, noHitCount_analytics = 0, smallHitCount = 0, normalHitCount = 0, bigWinCount = 0,
                  megaWinCount = 0, UltraWinCount = 0, showPaytableCount = 0;
    UdpAnalyticsData udpAnalyticsData;
    std::map<std::string, int> umbdic;
    std::int64_t startMoney = 0;
    std::int64_t startTime = 0; // unix milliseconds (the bar's idle times are the core's)

    // --- Bet-select prompt ---
    int betselectActCount = 0;
    std::int64_t lastBetShowDay = 0; // yyyyMMdd, 19700101 when unset

    // --- Spin bar: the boost run's spin statistics ---
    int totalNSSpin = 0, totalHit = 0, totalUsed = 0;

    // ===== Flags (CheckState, SetHitState, RemoveHitState, CheckHitFlag, IsScatterHit and GetBetMoney are
    // the core's) =====
    void SetSpinbarAction(EnumSpinbarAction act);
    [[nodiscard]] bool CheckSpinbarAction(EnumSpinbarAction act);
    [[nodiscard]] bool CheckBonusAction(EnumBonusAction act);
    [[nodiscard]] bool SpinbarActive() const;
    [[nodiscard]] bool CheckWinLevel(EnumWinLevel level) const { return level == winLevel; }
    [[nodiscard]] int CheckScatterCount() const { return scatterCount; }
    [[nodiscard]] bool IsShutdownWait() const;

    // Installs the seven stage hooks of the global store; they answer the defaults once this hub is gone.
    void InstallHooks(Lib::GlobalData& gd);

    // Takes the global store and the room class; done when the hub comes up, before the room in.
    void BindStage(Lib::GlobalData& gd);

    // ===== Lifecycle =====
    // Called by the stage start-up only: registers the listeners, builds the result buffers, parses the
    // stage info document and derives the options from the rules. A model that cannot work stops it:
    // the error is kept in `startError`, and the stage goes no further.
    std::optional<StageParseError> Init();
    // Why the stage did not start; while set, the hub saves nothing over the player's records.
    std::optional<StageParseError> startError;
    // The rules' reels (the stage bundle's part of the model), and the pays once the stage info is in.
    [[nodiscard]] std::optional<StageParseError> CheckRules();
    [[nodiscard]] std::optional<StageParseError> CheckPays();
    // The listeners of the hub's whole life (the save and load ones included).
    void AddListeners();
    void EvPlay_Play();
    void EvPlay_Pause();
    void EvPlay_PlayOff();
    void EvPlay_UnPause();
    void EvSd_ShutdownWait();
    void EvSd_CopyBetMoney();
    void OnSceneLoaded(const engine::Scene& scene);
    void OnSceneUnloaded(const engine::Scene& scene);

    // ===== Jackpot access =====
    void SetJackpotCount(int cnt);
    [[nodiscard]] bool GetBigAppear() const;
    void SetBigAppear(int count);
    // Grade i + 2 (Mini upwards) takes redist[i].
    void SetRedist(const std::vector<std::int64_t>& redist);
    [[nodiscard]] std::vector<int> GetRedist() const;

    // ===== Free-spin result popup =====
    // Opens the free-spin result once no other popup is open; with `sound` the result sound plays, with
    // `autoclose` (and the free-spin setting's auto close) the engine closes it after its wait.
    void FsResult(bool autoclose, bool sound);
    void FSResultClose();

    // ===== Pools and small handlers =====
    void SaveMoney();
    void TakeMoney(float money);
    [[nodiscard]] int SavedMoney();
    [[nodiscard]] float AvgTotalBet() const;
    [[nodiscard]] float MinReward();
    [[nodiscard]] float ABM() const;
    [[nodiscard]] int MaxBoostLevel() const;
    void EvSd_SetLevelUp();
    void SetBaseHitEx();
    void EvSd_SetExpChangeTime();
    void EvSd_SendLast();
    void EvNetSd_1040();

    // ===== Hit-rate limits and cancelled wins =====
    // True: accept the losing draw. The argument is not read.
    [[nodiscard]] bool CheckHitPer(int& hitCnt);
    void SetCancelHit();
    // The base-hit count again, and a normal-spin bag list when there is none; nothing calls it.
    void SetGenData_old();
    void SetNextResult(const Grid& table) { arrReelNextResult = table; }

    // ===== Generation tables and level cycling =====
    void SetBoost();
    int SetBoostLev();
    [[nodiscard]] int SetLookUp() const;
    void ChangeLevGen(const std::vector<int>& row, int& index);
    void ChangeGentable(int blev);
    void SetGenData();
    void SetGenDataNew();
    void SetNS();
    void SetFS();
    // Takes a list of tables and builds their derived structures (urns empty); the free-spin list is the
    // list of the free-spin options when the normal-spin scatter offers a choice.
    void RebuildNsTables(const std::vector<IntGridRef>& tables);
    void RebuildFsTables(const std::vector<IntGridRef>& tables);
    // The level row in force: boostIdx in bag mode, else genLookUp[lookupIdx].
    [[nodiscard]] int LevelRow() const;

    // ===== Boosts =====
    void SetupBoost();
    void SetBoostCnt();
    void SetBoGenSel();
    void SelectBoostGenTable();
    void ResetBoost();
    void IncreaseBoostLevel();
    // The next table of a shuffled list of boost tables becomes the normal-spin table; nothing fills that
    // list, so nothing changes while it is empty.
    void ChangeBoostGenIndex();

    // ===== Boost-point modes and level bags =====
    void SetBoUnit();
    void SetBoostLevNew();
    [[nodiscard]] int BoostPointMode() const;

    // ===== The stage info document =====
    // Reads the stored per-stage values, parses the stage info text and fits the bet to the coins.
    // A document that cannot be used raises the back-to-lobby popup and answers the error.
    [[nodiscard]] std::optional<StageParseError> InitExternal();
    [[nodiscard]] std::optional<StageParseError> SetExternal(const nlohmann::ordered_json& root);

    // The room class's part of the stage record, made when missing.
    [[nodiscard]] Lib::StageInfo& ClassInfo();

    // ===== Stage state save and restore =====
    // Reads the room class's saved state into the hub's fields; a text of another player is dropped.
    void StateLoad();
    // Applies the saved state to the stage's parts; a free-spin run or bonus game that fails to come back
    // is dropped and the rest applied again.
    void ChangeState();
    // Makes the pre-drawn window agree with the saved locks; the failure's text when there is no lock symbol.
    [[nodiscard]] std::optional<std::string> ImportLock();
    // Brings currentLevel up to date with the hub.
    void StateSave();
    // Has the bonus game restore its gauge when a gauge text was restored.
    void ImportGauge();
    void Ev_SaveState();
    void Ev_SaveStateNow();
    void Ev_SaveStateLocal();
    // A spin that settled: its stage state (as last written) and the player's coins go to the device in
    // one save, so a game killed at any moment loses at most the spin in flight. Nothing while
    // `keepSettledSpins` is off.
    void SaveSettledSpin();
    bool keepSettledSpins = true; // the simulator, which never comes back, keeps nothing
    void Ev_LoadState();
    // A saved text handed over for upload: the upload goes with the stage state instead, so this keeps nothing.
    void SendSaveData(const std::string& jsonstr);
    // The hub hears the four save and load events from here until it is destroyed.
    void AddStateListeners();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void AdvanceGenLevel(const std::vector<int>& nsRow, bool changed);
    [[nodiscard]] Lib::User& Usr() const;
    [[nodiscard]] bool InFreeSpins() const;
    [[nodiscard]] bool ApplySavedState();
    void DropSavedFeature(EnumStageSceneState feature, const std::string& why);
    void CopySavedFsCounters();
    void SelectSavedGenTable();
    void ProgressAdd(float amount) const;
    [[nodiscard]] bool HasSpin3Respin() const;
    [[nodiscard]] bool Boosting() const;
    void WriteStateText();
    void SaveAndUpload();
    void ComeUp();
    engine::Routine StartCor();
    engine::Routine BoostChanceCor();
    void BuildBuffers(const RuleItem& item, Grid& first, Grid& firstHit, Grid& result, Grid& second,
                      std::vector<int>& slotCnt, bool fixed);
    void BoostNotice();
    void BoostChance();
    int sceneLoadedId_ = 0, sceneUnloadedId_ = 0;

    int totalPay_ = 0;
};

// Registers StageSceneData for scene descriptions (part of RegisterStageDataComponents).
void RegisterStageSceneData(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2
