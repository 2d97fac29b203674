#include "stage_v2/generation/hit/HitBase.h"

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

void HitBase::CheckFeatures() {
    const auto op = sData.opState;
    RaiseFeatureChecks(HasFlag(op, EnumStageOption::Eo_Jackpot), HasFlag(op, EnumStageOption::Eo_Bonus),
                       HasFlag(op, EnumStageOption::Eo_Scatter));
}

void HitBase::CollectCount() { CountCollect(HasFlag(sData.opState, EnumStageOption::Eo_Collect)); }

void HitBase::CopyFeatureResults(bool withBonus) {
    const auto op = sData.opState;
    CopyFeatures(HasFlag(op, EnumStageOption::Eo_Collect), HasFlag(op, EnumStageOption::Eo_Jackpot),
                 HasFlag(op, EnumStageOption::Eo_Scatter), withBonus && HasFlag(op, EnumStageOption::Eo_Bonus));
}

const std::vector<int>& HitBase::HitLineIndex() const {
    static const std::vector<int> none;
    return none;
}

} // namespace Tarvo::StageScene_v2::Play
