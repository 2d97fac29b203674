#pragma once
// The pay rule of a stage, whichever engine plays it: one component per stage scene, kept by the data hub.
// When asked for the pay of a result (EvNgPa_GetPay) it runs its list of pay steps in the order they were
// added; the rule adds its own steps when it is created, and a plot may add more. Steps on the line list
// change only the per-line pays, not the total pay.
//
// `Hub` is the engine's data hub, `Part` the interface by which the engine's start-up initialises its
// stage parts. Main thread only.

#include <cstddef>
#include <functional>
#include <vector>

#include "core/containers/IntDictionary.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::StageKernel {

// Which step the rule adds.
enum class EnumPayRule : int { Normal = 0, WildMulti = 1, FreeSpinMulti = 2, MultiPerSpin = 3 };

// Parameterless pay steps, run in the order added.
using GetPayAction = std::vector<std::function<void()>>;

template <class HubT, class Part>
class Pay : public engine::Component, public Part {
public:
    using Hub = HubT;

    EnumPayRule additionRule = EnumPayRule::Normal;
    Lib::IntDictionary multiList; // wild symbol id -> multiplier; empty: no wild multiplier
    GetPayAction GetPay;

    virtual void EventRegister() = 0;
    virtual void EventUnRegister() = 0;
    // Binds the hub's per-line pay list; the stage start-up calls it.
    void Init() override = 0;
    virtual void EvNgPa_GetPay() = 0;

    // Each line's pay times every listed wild symbol on that line's cells.
    void PayWildMulti();

    [[nodiscard]] Hub* sData() const { return sData_.get(); }
    // The bound per-line pay list; none before Init.
    [[nodiscard]] std::vector<int>* payList() const { return payList_; }

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }
    // Adds the rule's own steps; called once when the component is created.
    virtual void AddSteps() = 0;
    void BindPayList();
    void RunSteps();

    bool isquitting = false;

private:
    engine::Ref<Hub> sData_;
    std::vector<int>* payList_ = nullptr;
};

// The scene fields every pay rule has, first in each rule's registration.
template <class P>
void PayFields(engine::ComponentBuilder<P>& b) {
    b.Field("additionRule", &P::additionRule).Field("multiList", &P::multiList);
}

template <class HubT, class Part>
void Pay<HubT, Part>::Awake() {
    sData_ = Hub::Instance();
    AddSteps();
    EventRegister();
}

template <class HubT, class Part>
void Pay<HubT, Part>::BindPayList() {
    Hub* sd = sData();
    payList_ = sd ? &sd->payList : nullptr;
}

template <class HubT, class Part>
void Pay<HubT, Part>::RunSteps() {
    // A step may add another (a plot hooking in late): index, never iterate the list itself.
    for (std::size_t i = 0; i < GetPay.size(); ++i)
        if (GetPay[i]) GetPay[i]();
}

template <class HubT, class Part>
void Pay<HubT, Part>::PayWildMulti() {
    Hub* sd = sData();
    std::vector<int>* list = payList();
    if (!sd || !list || multiList.Count() == 0 || sd->allPlayLineData.empty()) return;
    const auto& lines = sd->jsonRule_Line.lineNS;
    const auto& shown = sd->pLastResultSymbol;
    for (const int a : sd->allPlayLineData) {
        if (a < 0 || static_cast<std::size_t>(a) >= lines.size() || static_cast<std::size_t>(a) >= list->size())
            continue;
        const auto& col = lines[static_cast<std::size_t>(a)].col;
        if (!col) continue;
        const std::vector<int>& rows = *col;
        for (int r = 0; r < sd->reelCount; ++r) {
            const auto reel = static_cast<std::size_t>(r);
            if (reel >= rows.size() || reel >= shown.size()) break;
            const int row = rows[reel];
            if (row < 0 || static_cast<std::size_t>(row) >= shown[reel].size()) continue;
            int multi = 1;
            if (multiList.TryGetValue(shown[reel][static_cast<std::size_t>(row)], multi))
                (*list)[static_cast<std::size_t>(a)] *= multi;
        }
    }
}

} // namespace Tarvo::StageKernel
