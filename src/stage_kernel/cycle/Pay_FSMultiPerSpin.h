#pragma once
// The pay rule whose free-spin multiplier grows with each free spin of a run: the k-th spent free spin
// pays its lines times multiplier[k - 1], the last entry serving every later spin. It shows the current
// step on its lamps and text, and closes total-paid free spins with their result. `Base` is the engine's
// pay rule (Pay.h over its hub).

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "stage_kernel/Scoring.h"
#include "stage_kernel/cycle/Pay.h"

namespace Tarvo::StageKernel {

template <class Base>
class Pay_FSMultiPerSpin : public Base {
public:
    using Base::GetPay;
    using Base::payList;
    using Base::sData;
    using typename Base::Hub;

    std::vector<int> multiplier; // of the 1st, 2nd, ... free spin of a run
    std::vector<engine::Ref<engine::GameObject>> levelLights;
    engine::Ref<engine::Text> fsAmountResultText, fsResultText, multiText;

    void EventRegister() override;
    void EventUnRegister() override;
    void Init() override;
    void EvNgPa_GetPay() override;

    void PayMultiPerSpin();
    // A free spin starts: the hub's multiplier and the display take the current step.
    void EvUI_FreeSpinUI();
    // Total-paid free spins end: the result shows and the multiplier returns to 1.
    void Ev_FreeSpinEn();
    // Bound in the scene: settles the run's total and counts it up.
    void CloseFreeSpin();
    // Bound in the scene: back to the first step.
    void Reset();

    // The step of a run with `spent` free spins spent, kept inside the table: [1, length]; 0 for no table.
    [[nodiscard]] int StepOf(int spent) const;

protected:
    void Awake() override;
    void AddSteps() override;

private:
    engine::Ref<Lib::GlobalData> gData_;
};

template <class Base>
void Pay_FSMultiPerSpin<Base>::Awake() {
    gData_ = Lib::GlobalData::Instance();
    Base::Awake();
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::AddSteps() {
    // Whatever additionRule says, this rule's one step is the per-spin multiplier.
    GetPay.emplace_back([this] { PayMultiPerSpin(); });
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::EventRegister() {
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNgPa_GetPay, this, &Pay_FSMultiPerSpin::EvNgPa_GetPay);
    Lib::EventBag::AddListening(Lib::EnumEvent::EvUI_FreeSpinUI, this, &Pay_FSMultiPerSpin::EvUI_FreeSpinUI);
    Lib::EventBag::AddListening(Lib::EnumEvent::Ev_FreeSpinEn, this, &Pay_FSMultiPerSpin::Ev_FreeSpinEn);
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::EventUnRegister() {
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNgPa_GetPay, this, &Pay_FSMultiPerSpin::EvNgPa_GetPay);
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvUI_FreeSpinUI, this, &Pay_FSMultiPerSpin::EvUI_FreeSpinUI);
    Lib::EventBag::RemoveListening(Lib::EnumEvent::Ev_FreeSpinEn, this, &Pay_FSMultiPerSpin::Ev_FreeSpinEn);
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::Init() {
    this->BindPayList();
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::EvNgPa_GetPay() {
    this->RunSteps();
}

template <class Base>
int Pay_FSMultiPerSpin<Base>::StepOf(int spent) const {
    const int len = static_cast<int>(multiplier.size());
    if (len == 0) return 0;
    // A run longer than the table keeps its last step; a run not begun uses the first.
    return std::clamp(spent, 1, len);
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::PayMultiPerSpin() {
    Hub* sd = sData();
    std::vector<int>* list = payList();
    if (!sd || !list || !HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_FS)) return;
    const int k = StepOf(sd->fsMax - sd->fsCnt);
    if (k == 0) return;
    const int m = multiplier[static_cast<std::size_t>(k - 1)];
    // The spin is paid its total, summed from the lines before this rule ran: the lines' share of it
    // follows them, what other steps added stays as it was.
    const int before = StageKernel::LineTotal(*list, sd->betPerLine);
    for (int& pay : *list) pay *= m;
    sd->SetTotalPay(sd->TotalPay() - before + StageKernel::LineTotal(*list, sd->betPerLine));
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::EvUI_FreeSpinUI() {
    Hub* sd = sData();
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

template <class Base>
void Pay_FSMultiPerSpin<Base>::Ev_FreeSpinEn() {
    Hub* sd = sData();
    if (!sd) return;
    if (engine::Text* t = fsAmountResultText.get()) t->SetText(std::to_string(sd->fsMax));
    if (engine::Text* t = fsResultText.get()) t->SetText(Lib::UtilString::MoneyFormat(sd->fsTotalMoney));
    if (engine::Text* t = multiText.get()) t->SetText("");
    sd->FsResult(true, true);
    if (Lib::GlobalData* gd = gData_.get()) gd->evTop_CoinChange = static_cast<float>(sd->fsTotalMoney);
    sd->multiplier = 1;
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::CloseFreeSpin() {
    Hub* sd = sData();
    Lib::GlobalData* gd = gData_.get();
    if (!sd || !gd) return;
    gd->changeCoin = sd->fsTotalMoney;
    gd->coinAniMoney = sd->fsTotalMoney;
    Lib::SendAct(gd, Lib::kActFreeSpinTotal);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvCa_PlaySt);
}

template <class Base>
void Pay_FSMultiPerSpin<Base>::Reset() {
    if (engine::Text* t = multiText.get()) t->SetText("x1");
    for (std::size_t i = 0; i < levelLights.size(); ++i)
        if (engine::GameObject* lamp = levelLights[i].get()) lamp->SetActive(i == 0);
}

// The rule's scene fields and bound methods, after those of every pay rule.
template <class P>
void Pay_FSMultiPerSpinFields(engine::ComponentBuilder<P>& b) {
    PayFields(b);
    b.Field("multiplier", &P::multiplier)
        .Field("levelLights", &P::levelLights)
        .Field("fsAmountResultText", &P::fsAmountResultText)
        .Field("fsResultText", &P::fsResultText)
        .Field("multiText", &P::multiText)
        .Method("CloseFreeSpin", &P::CloseFreeSpin)
        .Method("Reset", &P::Reset);
}

} // namespace Tarvo::StageKernel
