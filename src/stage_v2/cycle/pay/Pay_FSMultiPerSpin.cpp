#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/containers/ContainerFields.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/Scoring.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

void Pay_FSMultiPerSpin::Awake() {
    gData_ = Lib::GlobalData::Instance();
    Pay::Awake();
}

void Pay_FSMultiPerSpin::AddSteps() {
    // Whatever additionRule says, this rule's one step is the per-spin multiplier.
    GetPay.emplace_back([this] { PayMultiPerSpin(); });
}

void Pay_FSMultiPerSpin::EventRegister() {
    EventBag::AddListening(EnumEvent::EvNgPa_GetPay, this, &Pay_FSMultiPerSpin::EvNgPa_GetPay);
    EventBag::AddListening(EnumEvent::EvUI_FreeSpinUI, this, &Pay_FSMultiPerSpin::EvUI_FreeSpinUI);
    EventBag::AddListening(EnumEvent::Ev_FreeSpinEn, this, &Pay_FSMultiPerSpin::Ev_FreeSpinEn);
}

void Pay_FSMultiPerSpin::EventUnRegister() {
    EventBag::RemoveListening(EnumEvent::EvNgPa_GetPay, this, &Pay_FSMultiPerSpin::EvNgPa_GetPay);
    EventBag::RemoveListening(EnumEvent::EvUI_FreeSpinUI, this, &Pay_FSMultiPerSpin::EvUI_FreeSpinUI);
    EventBag::RemoveListening(EnumEvent::Ev_FreeSpinEn, this, &Pay_FSMultiPerSpin::Ev_FreeSpinEn);
}

void Pay_FSMultiPerSpin::Init() { BindPayList(); }

void Pay_FSMultiPerSpin::EvNgPa_GetPay() { RunSteps(); }

int Pay_FSMultiPerSpin::StepOf(int spent) const {
    const int len = static_cast<int>(multiplier.size());
    if (len == 0) return 0;
    // A run longer than the table keeps its last step; a run not begun uses the first.
    return std::clamp(spent, 1, len);
}

void Pay_FSMultiPerSpin::PayMultiPerSpin() {
    StageSceneData* sd = sData();
    std::vector<int>* list = payList();
    if (!sd || !list || !HasFlag(sd->enumStageState, Lib::EnumStageSceneState::Es_FS)) return;
    const int k = StepOf(sd->fsMax - sd->fsCnt);
    if (k == 0) return;
    const int m = multiplier[static_cast<std::size_t>(k - 1)];
    // The spin is paid its total, summed from the lines before this rule ran: the lines' share of it
    // follows them, what other steps added stays as it was.
    const int before = StageKernel::LineTotal(*list, sd->betPerLine);
    for (int& pay : *list) pay *= m;
    sd->SetTotalPay(sd->TotalPay() - before + StageKernel::LineTotal(*list, sd->betPerLine));
}

void Pay_FSMultiPerSpin::EvUI_FreeSpinUI() {
    StageSceneData* sd = sData();
    if (!sd) return;
    const int spent = std::min(sd->fsMax - sd->fsCnt, static_cast<int>(multiplier.size()));
    const int k = StepOf(spent);
    if (k == 0) return;
    const int m = multiplier[static_cast<std::size_t>(k - 1)];
    sd->multiplier = static_cast<float>(m);
    if (!levelLights.empty() && spent > 0)
        for (std::size_t i = 0; i < static_cast<std::size_t>(k) && i < levelLights.size(); ++i)
            if (engine::GameObject* lamp = levelLights[i].get()) lamp->SetActive(true);
    if (engine::Text* t = multiText.get()) t->SetText("x" + std::to_string(m));
}

void Pay_FSMultiPerSpin::Ev_FreeSpinEn() {
    StageSceneData* sd = sData();
    if (!sd) return;
    if (engine::Text* t = fsAmountResultText.get()) t->SetText(std::to_string(sd->fsMax));
    if (engine::Text* t = fsResultText.get()) t->SetText(Lib::UtilString::MoneyFormat(sd->fsTotalMoney));
    if (engine::Text* t = multiText.get()) t->SetText("");
    sd->FsResult(true, true);
    if (Lib::GlobalData* gd = gData_.get()) gd->evTop_CoinChange = static_cast<float>(sd->fsTotalMoney);
    sd->multiplier = 1;
}

void Pay_FSMultiPerSpin::CloseFreeSpin() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData_.get();
    if (!sd || !gd) return;
    gd->changeCoin = sd->fsTotalMoney;
    gd->coinAniMoney = sd->fsTotalMoney;
    Lib::SendAct(gd, Lib::kActFreeSpinTotal);
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
}

void Pay_FSMultiPerSpin::Reset() {
    if (engine::Text* t = multiText.get()) t->SetText("x1");
    for (std::size_t i = 0; i < levelLights.size(); ++i)
        if (engine::GameObject* lamp = levelLights[i].get()) lamp->SetActive(i == 0);
}

void RegisterPay_FSMultiPerSpin(engine::ComponentRegistry& r) {
    r.Register<Pay_FSMultiPerSpin>("Pay_FSMultiPerSpin", [](engine::ComponentBuilder<Pay_FSMultiPerSpin>& b) {
        using P = Pay_FSMultiPerSpin;
        PayFields(b);
        b.Field("multiplier", &P::multiplier)
            .Field("levelLights", &P::levelLights)
            .Field("fsAmountResultText", &P::fsAmountResultText)
            .Field("fsResultText", &P::fsResultText)
            .Field("multiText", &P::multiText)
            .Method("CloseFreeSpin", &P::CloseFreeSpin)
            .Method("Reset", &P::Reset);
    });
}

} // namespace Tarvo::StageScene_v2::Play
