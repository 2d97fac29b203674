#pragma once
// The pay rule of an engine-v2 stage: one component per stage scene, kept by the data hub. When asked for
// the pay of a result (EvNgPa_GetPay) it runs its list of pay steps in the order they were added; the rule
// adds its own steps when it is created, and a plot may add more. Steps on the line list change only the
// per-line pays, not the total pay.
//
// Main thread only.

#include <functional>
#include <vector>

#include "core/containers/IntDictionary.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "stage_v2/data/ICommon.h"

namespace engine {
template <class T>
class ComponentBuilder;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

// Which step the rule adds.
enum class EnumPayRule : int { Normal = 0, WildMulti = 1, FreeSpinMulti = 2, MultiPerSpin = 3 };

// Parameterless pay steps, run in the order added.
using GetPayAction = std::vector<std::function<void()>>;

class Pay : public engine::Component, public ICommon {
public:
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

    [[nodiscard]] StageSceneData* sData() const;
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
    engine::Ref<StageSceneData> sData_;
    std::vector<int>* payList_ = nullptr;
};

// The scene fields every pay rule has, first in each rule's registration.
template <class P>
void PayFields(engine::ComponentBuilder<P>& b) {
    b.Field("additionRule", &P::additionRule).Field("multiList", &P::multiList);
}

} // namespace Tarvo::StageScene_v2::Play
