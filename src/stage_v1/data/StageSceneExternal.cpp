// The start-up parse of an engine-v1 stage: the result buffers from the scene's reel rules, the free-spin
// first-draw bag with its extra symbols, the stored per-stage values, the stage info document (read by the
// stage info reader of both engines), and the options the symbol rules give.

#include <cstddef>
#include <numeric>
#include <string>
#include <utility>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "stage_kernel/StageState.h"
#include "stage_kernel/hub/FsResultShow.h"
#include "stage_kernel/info/StageTables.h"
#include "stage_v1/data/StageModelNames.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

using Json = nlohmann::ordered_json;
using SS = EnumStageSceneState;

namespace {

std::size_t U(int n) { return static_cast<std::size_t>(n < 0 ? 0 : n); }

IntRow RowOf(const std::vector<IntArray2D>& rows, std::size_t i) {
    return i < rows.size() ? rows[i].col.value_or(IntRow{}) : IntRow{};
}

} // namespace

void StageSceneData::BuildBuffers(const RuleItem& item, Grid& first, Grid& firstHit, Grid& result, Grid& second,
                                  std::vector<int>& slotCnt, bool fixed) {
    StageKernel::SizeResultBuffers(item.reel, first, firstHit, result, second, slotCnt,
                                   fixed ? &pLastResultSymbol : nullptr);
    // The normal-spin set holds cells on every reel of its rule.
    if (fixed) StageKernel::SizeHeldCells(item.reel, item.reel.slotCnt.size(), arrReelFixed);
}

std::optional<StageParseError> StageSceneData::Init() {
    startError.reset();
    EventRegister();
    StageKernel::WireFsResultPopup(*this);
    if (auto bad = CheckRules()) {
        startError = bad;
        return bad;
    }

    Rule& rule = jsonRule_Engine.rule;
    const bool inFs = Lib::UtilEnum::HasState(stageSceneState, SS::Es_FS);
    baseRule = inFs ? &rule.fs : &rule.ns;
    payRule = inFs ? &jsonRule_Pay.PayFS() : &jsonRule_Pay.payNS;

    reelCount = static_cast<int>(rule.ns.reel.stripSlotCnt.size());
    const auto perReel = [this] { return Grid(U(reelCount)); };
    StageKernel::SizeResultLists(*this);

    BuildBuffers(rule.ns, arrReelFirstNS, arrReelFirstHitNS, arrResultSymbolNS, arrReelSecondNS, arrReelSlotCntNS,
                 true);
    const std::size_t nsReels = rule.ns.reel.slotCnt.size();
    genDivFirst = std::make_shared<IntRow>(nsReels, 0);
    genSymbolListFirst = std::make_shared<std::vector<IntRow>>(nsReels);
    for (std::size_t i = 0; i < nsReels; ++i)
        (*genSymbolListFirst)[i].assign(RowOf(rule.ns.gen.firstSymbolCnt, i).size(), 0);

    // Free-spin first-draw bag: every symbol id, ascending, as often as its weight, then each extra id once;
    // the extras are not counted in the bag's size.
    StageKernel::BuildFsFirstDraw(*this, rule.fs.gen.firstSymbolExt);
    BuildBuffers(rule.fs, arrReelFirstFS, arrReelFirstHitFS, arrResultSymbolFS, arrReelSecondFS, arrReelSlotCntFS,
                 false);

    pReelSlotCount = inFs ? arrReelSlotCntFS : arrReelSlotCntNS;
    pReelFirst = inFs ? arrReelFirstFS : arrReelFirstNS;
    pReelFirstHit = inFs ? arrReelFirstHitFS : arrReelFirstHitNS;
    pReelSecond = inFs ? arrReelSecondFS : arrReelSecondNS;
    pResultSymbol = inFs ? arrResultSymbolFS : arrResultSymbolNS;

    if (auto failed = StageKernel::ClearReelFlagsAndReadInfo(*this)) return failed;

    const StageKernel::StageSwitches switches{isFastSpin, ChangeSymbol, isJackpot,    isBonus,
                                              isScatter,  isCollect,    fastNextSpin, plotBonus};
    StageKernel::StartSymbolParts<StageSceneData, EnumSymbolType>(*this, switches, false);
    StageKernel::AddStageOptions(opState, switches);
    if (ChangeSymbol) resultScatterNoChange = perReel();
    if (!gaugeString.empty()) Lib::EventBag::Invoke(Lib::EnumEvent::Ev_ImportGauge);
    return std::nullopt;
}

std::optional<StageParseError> StageSceneData::InitExternal() {
    if (stageClassLevel > 0) nStep = -1; // the N-step run exists only in room class 0
    const std::string betSelectKey = std::to_string(gameId) + "_betselectAct";
    if (Lib::UtilPrefs::HasKey(betSelectKey)) betselectActCount = Lib::UtilPrefs::GetInt(betSelectKey);
    lastBetShowDay = Lib::UtilPrefs::GetLong(std::to_string(gameId) + "_lastBetShowDay", 0);

    // A saved state handed over by a peer goes through the same checks as the device's own: it must be
    // this player's and read as a state.
    if (gData && !gData->uDataString.empty()) {
        auto level = StageKernel::ParseStageState<StageStateLevel>(gData->uDataString);
        if (!level) engine::Log::Warning("uData: " + level.error());
        else if (level->uid != gData->usr.uInfo.uid)
            engine::Log::Warning("uData: the state of another player is dropped");
        else {
            currentLevel = std::move(*level);
            if (stageClassLevel > 0) nStep = currentLevel->nstep;
        }
    }

    if (gData && !gData->stageStateString.empty()) {
        auto root = Lib::JsonFields::ParseText(gData->stageStateString);
        if (!root) return StageInfoReader::NotJson(root.error());
        if (auto failed = SetExternal(*root)) return failed;
    }
    return std::nullopt;
}

std::optional<StageParseError> StageSceneData::SetExternal(const Json& root) {
    if (!userStage && gData) userStage = &gData->userStageData[gameId];
    return StageInfoReader(*this).SetExternal(root);
}

void StageSceneData::InitFSData() {
    RuleItem& ns = jsonRule_Engine.rule.ns;
    RuleItem& fs = jsonRule_Engine.rule.fs;
    if (fs.gen == GenOption{}) fs.gen = ns.gen;
    if (fs.reel == ReelOption{}) fs.reel = ns.reel;
    if (fs.symbol == SymbolOption{}) fs.symbol = ns.symbol;
}

std::optional<StageParseError> StageSceneData::CheckRules() {
    auto bad = StageInfoReader(*this).CheckRules();
    if (bad) startError = bad;
    return bad;
}

std::optional<StageParseError> StageSceneData::CheckPays() { return StageInfoReader(*this).CheckPays(); }

void StageSceneData::RebuildNsTables(const std::vector<IntGridRef>& tables) {
    StageKernel::RebuildNsTables(*this, tables);
}

void StageSceneData::RebuildFsTables(const std::vector<IntGridRef>& tables) {
    StageKernel::RebuildFsTables(*this, tables);
}

int StageSceneData::LevelRow() const {
    if (levFirst) return boostIdx;
    return lookupIdx >= 0 && static_cast<std::size_t>(lookupIdx) < genLookUp.size()
               ? genLookUp[static_cast<std::size_t>(lookupIdx)]
               : 0;
}

} // namespace Tarvo::StageScene
