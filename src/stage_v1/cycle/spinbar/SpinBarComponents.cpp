#include "stage_v1/cycle/spinbar/SpinBarComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/cycle/jackpot_time/JackpotTime.h"
#include "stage_v1/cycle/layout/Layout.h"
#include "stage_v1/cycle/paytable/PayInfo.h"
#include "stage_v1/cycle/spinbar/BtnObj.h"
#include "stage_v1/cycle/spinbar/LogicSpinBar.h"
#include "stage_v1/cycle/spinbar/SpinBar.h"
#include "stage_v1/cycle/spinbar/SpinBarNew.h"

namespace Tarvo::StageScene::SpinBar {

void RegisterSpinBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterSpinBarNew(r);
    RegisterLayout(r);
    RegisterJackpotTime(r);
    PayInfo::RegisterPayInfo(r);
    RegisterPrototypeSpinBar(r);
    RegisterBtnObj(r);
    RegisterLogicSpinBars(r);
}

} // namespace Tarvo::StageScene::SpinBar
