#include "stage_v2/data/StageDataComponents.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/Layout.h"
#include "stage_v2/data/StageHubActs.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

void RegisterStageDataComponents() {
    auto& r = engine::ComponentRegistry::Global();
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
            .Field("slotActionParent", &D::slotActionParent);
    });
    r.Register<StageHubActs>("StageHubActs", [](engine::ComponentBuilder<StageHubActs>&) {});
    r.Register<StageSceneData::FSResultPopup>(
        "FSResultPopup", [](engine::ComponentBuilder<StageSceneData::FSResultPopup>& b) {
            b.Field("popupani", &StageSceneData::FSResultPopup::popupani)
                .Field("closeButton", &StageSceneData::FSResultPopup::closeButton);
        });
    r.Register<Layout>("Layout", [](engine::ComponentBuilder<Layout>& b) {
        b.Field("backgrounds", &Layout::backgrounds)
            .Field("layoutObj", &Layout::layoutObj)
            .Field("reelObj", &Layout::reelObj);
    });
    r.Register<Cheat>("Cheat",
                      [](engine::ComponentBuilder<Cheat>& b) { b.Field("cheatObjects", &Cheat::cheatObjects); });
}

} // namespace Tarvo::StageScene_v2
