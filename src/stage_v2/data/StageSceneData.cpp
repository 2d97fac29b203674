#include "stage_v2/data/StageSceneData.h"

#include <cassert>
#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/hub/FsResultShow.h"
#include "stage_kernel/hub/StageHooks.h"

namespace Tarvo::StageScene_v2 {

using Lib::UtilEnum;

StageSceneData::StageSceneData() = default;

void StageSceneData::FsResult(bool autoclose, bool sound) {
    StartCoroutine(
        StageKernel::ShowFsResult(*this, autoclose, sound, features.setSoundType, features.startFsAutoClose));
}

void StageSceneData::FSResultClose() { StageKernel::CloseFsResult(gData.get()); }

void StageSceneData::BindStage(Lib::GlobalData& gd) {
    gData = &gd;
    stageClassLevel = gd.selectRClass;
}

Lib::User& StageSceneData::Usr() const {
    assert(gData && "the stage data hub has no global store");
    return gData->usr;
}

Lib::StageInfo& StageSceneData::ClassInfo() {
    assert(userStage && "the stage data hub has no stage record");
    const auto rc = static_cast<std::size_t>(stageClassLevel < 0 ? 0 : stageClassLevel);
    // A game data document may name more room classes than the record was made with.
    if (rc >= userStage->rClass.size()) userStage->rClass.resize(rc + 1);
    auto& part = userStage->rClass[rc];
    if (!part) part.emplace();
    return part->sInfo;
}

// ----- Flags -----

void StageSceneData::SetSpinbarAction(EnumSpinbarAction act) { spinbarAction |= act; }

bool StageSceneData::CheckSpinbarAction(EnumSpinbarAction act) {
    const bool has = UtilEnum::HasState(spinbarAction, act);
    spinbarAction &= ~act;
    return has;
}

bool StageSceneData::CheckBonusAction(EnumBonusAction act) {
    const bool has = UtilEnum::HasState(bonusAction, act);
    bonusAction &= ~act;
    return has;
}

bool StageSceneData::SpinbarActive() const { return UtilEnum::HasState(spinbarState, EnumSpinbarState::Es_Show); }

bool StageSceneData::IsShutdownWait() const {
    return UtilEnum::HasState(enumStageState, EnumStageSceneState::Es_ShutDownWait);
}

void StageSceneData::InstallHooks(Lib::GlobalData& gd) { StageKernel::InstallStageHooks(gd, *this); }

// ----- Jackpot access -----

void StageSceneData::SetJackpotCount(int cnt) {
    if (IJackpotAccess* j = jackpot.get()) j->SetJackpotCount(cnt);
}

bool StageSceneData::GetBigAppear() const {
    const IJackpotAccess* j = jackpot.get();
    return j && j->GetBigAppear();
}

void StageSceneData::SetBigAppear(int count) {
    if (IJackpotAccess* j = jackpot.get()) j->SetBigAppear(count);
}

void StageSceneData::SetRedist(const std::vector<std::int64_t>& redist) {
    IJackpotAccess* j = jackpot.get();
    if (!j) return;
    for (std::size_t i = 0; i < redist.size(); ++i)
        j->SetGradeValue(static_cast<EnumJackpotGrade>(static_cast<int>(i) + 2), static_cast<float>(redist[i]));
}

std::vector<int> StageSceneData::GetRedist() const {
    std::vector<int> out;
    const IJackpotAccess* j = jackpot.get();
    if (!j) return out;
    for (int i = 0; i < j->GradeCount(); ++i)
        out.push_back(Lib::UtilNumber::TruncToInt(j->GradeValue(static_cast<EnumJackpotGrade>(i + 2))));
    return out;
}

void RegisterStageSceneData(engine::ComponentRegistry& r) {
    r.Register<StageSceneData>("StageSceneData", [](engine::ComponentBuilder<StageSceneData>& b) {
        using D = StageSceneData;
        b.Field("gameId", &D::gameId)
            .Field("optFastSpin", &D::optFastSpin)
            .Field("optFastNextSpin", &D::optFastNextSpin)
            .Field("optPlotBonus", &D::optPlotBonus)
            .Field("optNoBonusFs", &D::optNoBonusFs)
            .Field("optMask", &D::optMask)
            .Field("optSlotWidth", &D::optSlotWidth)
            .Field("optSlotHeight", &D::optSlotHeight)
            .Field("optNudgingTime", &D::optNudgingTime)
            .Field("optChangeWaitTime", &D::optChangeWaitTime)
            .Field("optLockingTime", &D::optLockingTime)
            .Field("optFSChangeTime", &D::optFSChangeTime)
            .Field("optFastSymbolInterval", &D::optFastSymbolInterval)
            .Field("optBonusResultTime", &D::optBonusResultTime)
            .Field("optBonusEndWaitTime", &D::optBonusEndWaitTime)
            .Field("optJackpotBase", &D::optJackpotBase)
            .Field("optFsSelect", &D::optFsSelect)
            .Field("jsonRule_Engine", &D::jsonRule_Engine)
            .Field("jsonRule_Line", &D::jsonRule_Line)
            .Field("jsonRule_Pay", &D::jsonRule_Pay)
            .Field("jsonRule_Symbol", &D::jsonRule_Symbol)
            .Field("fsSelectMulti", &D::fsSelectMulti)
            .Field("fsSelectCnt", &D::fsSelectCnt)
            .Field("nsVerText", &D::nsVerText)
            .Field("FSPopup", &D::FSPopup)
            .Field("expandSymbolId", &D::expandSymbolId)
            .Field("symbolCoin", &D::symbolCoin)
            .Field("symbolCoins", &D::symbolCoins)
            .Field("symbolTransparency", &D::symbolTransparency)
            .Field("nonTransparentSymbols", &D::nonTransparentSymbols)
            .Field("spinBar", &D::spinBar)
            .Field("bonus", &D::bonus)
            .Field("jackpot", &D::jackpot)
            .Field("scatter", &D::scatter)
            .Field("respin", &D::respin)
            .Field("collect", &D::collect)
            .Field("coinAni", &D::coinAni)
            .Field("effectPlay", &D::effectPlay)
            .Field("payModule", &D::payModule)
            .Field("engine", &D::engine)
            .Field("topParent", &D::topParent)
            .Field("mainCamera", &D::mainCamera)
            .Field("skinParent", &D::skinParent)
            .Field("reelBackParent", &D::reelBackParent)
            .Field("reelBackFSParent", &D::reelBackFSParent)
            .Field("reelHighlightBackParent", &D::reelHighlightBackParent)
            .Field("reelParent", &D::reelParent)
            .Field("gaugeParent", &D::gaugeParent)
            .Field("skinFSParent", &D::skinFSParent)
            .Field("gaugeFSParent", &D::gaugeFSParent)
            .Field("slotHighlightParent", &D::slotHighlightParent)
            .Field("reelHighlightParent", &D::reelHighlightParent)
            .Field("lineParent", &D::lineParent)
            .Field("clickSpinAreaParent", &D::clickSpinAreaParent)
            .Field("jackpotParent", &D::jackpotParent)
            .Field("spinBarParent", &D::spinBarParent)
            .Field("plotParent", &D::plotParent)
            // the reel view
            .Field("symbolImages", &D::symbolImages)
            .Field("imageDic", &D::imageDic)
            .Field("slotActionParent", &D::slotActionParent);
    });
}

} // namespace Tarvo::StageScene_v2
