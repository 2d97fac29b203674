#include "stage_v1/reels/anticipation/EffectReel1.h"

#include <cstddef>

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

void EffectReel1::Init(const ReelOption& option, IReelGroup* rg) {
    // The rules come from the lights alone: an "all" rule for each feature that has them.
    bonusReelType = bonusHighlights.empty() ? EnumReelHighlightRuleType::None : EnumReelHighlightRuleType::All;
    scatterReelType = scatterHighlights.empty() ? EnumReelHighlightRuleType::None : EnumReelHighlightRuleType::All;
    InitBase(option, rg);
    SizeLights();
    switch (type) {
    case EnumReelHighlightType::Eh_Current:
        Bind([this] { CheckSpinCountCurrent(); }, [this](int r) { CheckCurrent(r); });
        break;
    case EnumReelHighlightType::Eh_Next:
        Bind([this] { CheckSpinCountNext(); }, [this](int r) { CheckNext1(r); });
        break;
    case EnumReelHighlightType::Eh_Extra:
        Bind([this] { CheckSpinCountExtra(); }, [this](int r) { CheckExtra(r); });
        break;
    default: Bind({}, {}); break;
    }
}

void EffectReel1::InitView(const std::string& bundle, const std::string& assetPath, StageSceneData* data) {
    (void)bundle;
    (void)assetPath;
    if (data) sData = data;
    SizeLights();
}

void EffectReel1::SizeLights() {
    if (!sData) return;
    const auto& rows = sData->jsonRule_Engine.rule.ns.reel.stripSlotCnt;
    for (const auto* list : {&bonusHighlights, &scatterHighlights})
        for (std::size_t i = 0; i < list->size(); ++i) {
            Effect* e = (*list)[i].get();
            if (!e) continue;
            e->Width(sData->slotWidth);
            e->Height(sData->slotHeight * static_cast<float>(i < rows.size() ? rows[i] : 0));
            e->Init(nullptr, {0, 0, 0});
        }
}

void EffectReel1::BonusHighlightOn(int reelID) {
    isWaitBonus = true;
    waitReelID = reelID;
}

void EffectReel1::CheckNext1(int r) {
    const int m = r + 1;
    for (int q : currentBonusReel) BonusHighlightOff(q);
    for (int q : currentScatterReel) ScatterHighlightOff(q, true);
    currentBonusReel.clear();
    currentScatterReel.clear();
    if (BonusCheck) BonusCheck = CheckBonusRule(r).check;
    if (ScatterCheck) ScatterCheck = CheckScatterRule(r).check;
    if (BonusReaches(B(r)) && BonusCheck) {
        BonusHighlightOn(m);
        SpinFast(m);
    } else if (ScatterReaches(S(r)) && ScatterCheck) {
        ScatterHighlightOn(m);
        SpinFast(m);
    } else {
        SpinNormal(m);
    }
}

void RegisterEffectReel1(engine::ComponentRegistry& r) {
    r.Register<EffectReel1>("v1:EffectReel1", {}, "v1:EffectReel");
}

} // namespace Tarvo::StageScene::Play
