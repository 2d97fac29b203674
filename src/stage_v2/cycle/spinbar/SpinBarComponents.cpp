#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"

namespace Tarvo::StageScene_v2 {

void RegisterSpinBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<SpinBar>("SpinBar", [](engine::ComponentBuilder<SpinBar>& b) {
        using S = SpinBar;
        b.Field("spinButton", &S::spinButton)
            .Field("stopButton", &S::stopButton)
            .Field("freespinButton", &S::freespinButton)
            .Field("boostButton", &S::boostButton)
            .Field("autoButton", &S::autoButton)
            .Field("auto_auto", &S::auto_auto)
            .Field("auto_spin", &S::auto_spin)
            .Field("autoValue", &S::autoValue)
            .Field("autoMenu", &S::autoMenu)
            .Field("autoItem", &S::autoItem)
            .Field("autoText", &S::autoText)
            .Field("autoWait", &S::autoWait)
            .Field("betSelectButton", &S::betSelectButton)
            .Field("totalBet", &S::totalBet)
            .Field("totalWin", &S::totalWin)
            .Field("betMenu", &S::betMenu)
            .Field("betAni", &S::betAni)
            .Field("betItem", &S::betItem)
            .Field("betListText", &S::betListText)
            .Field("levelUpTextChangeTime", &S::levelUpTextChangeTime)
            .Field("blinkColor", &S::blinkColor)
            .Field("betSelectBlinkCnt", &S::betSelectBlinkCnt)
            .Field("betSelectBlinkTime", &S::betSelectBlinkTime)
            .Field("payTableButton", &S::payTableButton)
            .Field("levelUpAni", &S::levelUpAni)
            .Field("freeSpinCount", &S::freeSpinCount)
            .Field("freeSpinTotalMoney", &S::freeSpinTotalMoney)
            .Field("freeSpinMoney", &S::freeSpinMoney)
            .Field("respinCount", &S::respinCount)
            .Field("boostAni", &S::boostAni)
            .Field("boostCount", &S::boostCount)
            .Field("boMultiText", &S::boMultiText)
            .Field("spinbarAnim", &S::spinbarAnim)
            .Method("BetSelect", &S::BetSelect)
            .Method("AutoSelect", &S::AutoSelect)
            .Method("ChangeNSAction", &S::ChangeNSAction)
            .Method("ChangeFSAction", &S::ChangeFSAction)
            .Method("SpinBarMoveFinished", &S::SpinBarMoveFinished)
            .Method("ChangeMultiAnimEvent", &S::ChangeMultiAnimEvent);
    });
}

} // namespace Tarvo::StageScene_v2
