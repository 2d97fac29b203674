// The stage info document of an engine-v2 stage: the stored per-stage values, the document parsed by
// the stage info reader of both engines, and the bet fitted to the player's coins.

#include <string>

#include "core/json/JsonFields.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageModelNames.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Json = nlohmann::ordered_json;

std::optional<StageParseError> StageSceneData::CheckRules() { return StageInfoReader(*this).CheckRules(); }

std::optional<StageParseError> StageSceneData::CheckPays() { return StageInfoReader(*this).CheckPays(); }

std::optional<StageParseError> StageSceneData::InitExternal() {
    // For a positive class level the step starts at -1 and keeps that value unless a level is
    // held, or can be parsed from uDataString, further down.
    if (stageClassLevel > 0) nStep = -1;
    const std::string betSelectKey = std::to_string(gameId) + "_betselectAct";
    if (Lib::UtilPrefs::HasKey(betSelectKey)) betselectActCount = Lib::UtilPrefs::GetInt(betSelectKey);

    if (Lib::UserStageData* record = gData->GetUserStage(gameId)) userStage = record;
    // A record found by GetUserStage replaces the pointer. Without one, an existing pointer is
    // kept, and only a null one takes the entry from userStageData, so the dereference below has a
    // target.
    if (!userStage) userStage = &gData->userStageData[gameId];
    const std::int64_t shown = userStage->sLoc ? userStage->sLoc->lastBetShowDay : 0;
    lastBetShowDay = shown == 0 ? 19700101 : shown;

    // A level already held wins over the stored text. Text that does not parse only logs a
    // warning, whereas bad stage state below ends initialisation with an error before the bet is
    // fitted.
    if (!currentLevel && !gData->uDataString.empty()) {
        auto parsed = Lib::JsonFields::ParseText(gData->uDataString);
        if (parsed) {
            auto level = Lib::JsonFields::FromJson<StageStateLevel>(*parsed, "uData");
            if (level) currentLevel = std::move(*level);
        } else {
            engine::Log::Warning("uData: " + parsed.error());
        }
        if (currentLevel && stageClassLevel > 0) nStep = currentLevel->nstep;
    }

    if (!gData->stageStateString.empty()) {
        auto root = Lib::JsonFields::ParseText(gData->stageStateString);
        if (!root) return StageInfoReader::NotJson(root.error());
        if (auto failed = SetExternal(*root)) return failed;
    }

    // Runs after the stage state is applied and only ever lowers the bet. With a table of 1, 2, 5,
    // 10, betLevel 3 and 3 coins, 5 is too much and 2 fits, giving level 1. If nothing below fits,
    // level 0 is used.
    if (betMoney > static_cast<float>(Usr().uInfo.coin)) {
        int level = 0;
        for (int n = betLevel - 1; n >= 0; --n)
            if (StageKernel::StageInfoRead::Inside(gData->bettingTable, n) &&
                gData->bettingTable[static_cast<std::size_t>(n)] <= static_cast<float>(Usr().uInfo.coin)) {
                level = n;
                break;
            }
        StageInfoReader(*this).FitBetLevel(level);
    }
    return std::nullopt;
}

std::optional<StageParseError> StageSceneData::SetExternal(const Json& root) {
    return StageInfoReader(*this).SetExternal(root);
}

} // namespace Tarvo::StageScene_v2
