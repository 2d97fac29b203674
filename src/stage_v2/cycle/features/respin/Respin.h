#pragma once
// Respins: reels that spin again with some cells held. Lock: a spin that shows the respin symbol holds
// cells and makes the next spin a respin, for as long as the symbol keeps coming. Spin3: a hold-and-spin
// run played as free spins, in which every new respin symbol is held and resets the run's spin count.
// The check runs after the reels stop (EvRs_CheckFSM from the reel group), the presentation when the
// engine's queue reaches its respin action, and the release at the next spin start (EvNgRs_PlayRespinEn).
//
// Main thread only. Listens from Awake to OnDestroy (not while the application quits).

#include <functional>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_v2/data/IRespin.h"
#include "stage_v2/data/StageEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Respin : public engine::Component, public IRespin {
public:
    using Act = std::function<void()>;
    using CheckAct = std::function<bool()>;

    // --- Scene values ---
    EnumRespinType type = EnumRespinType::Lock;
    int respinSymbolId = -1;
    float symbolActionTime = 3; // seconds the respin symbols animate before the banner
    // The cells the check looks at; the third child of each carries its animated holder. Empty: the
    // symbol anywhere in the result counts.
    std::vector<engine::Ref<engine::GameObject>> checkSlot;
    engine::Ref<engine::Animator> respinAnimation;
    engine::Ref<engine::Text> freeSpinCount;   // "{0}/{1}" of the run's spins left and awarded
    engine::Ref<engine::Text> respinCountText; // the run's spins left
    engine::Ref<engine::Text> fsResultText;    // the run's total at its end

    // --- Held cells ---
    std::vector<engine::Ref<IRespinSlot>> lockSlots;
    std::vector<engine::Ref<engine::GameObject>> lockObjects;
    std::vector<engine::Ref<IRespinReel>> lockedReel;
    std::vector<engine::Ref<IRespinSlot>> respinSlot; // found by the last check

    // --- Operation slots, filled by Init from the kind ---
    Act Check;
    CheckAct CheckRespin;
    EnumReelState oldState = EnumReelState::Es_None;
    bool isquitting = false;

    void Init() override;

    void EvRs_CheckFSM();
    void EvNgRs_PlayRespinSt();
    void EvNgRs_PlayRespinEn();
    void Ev_FreeSpinEn();
    // Settles the run's total with the in-app server and counts it up; no path calls it.
    void CloseFreeSpin();
    // Clears, in a per-reel array, the entry of every held one-cell reel.
    void CheckLockPosition(std::vector<bool>& result) const;

    // ===== IRespin =====
    [[nodiscard]] EnumRespinType RespinType() const override { return type; }
    [[nodiscard]] int RespinSymbolId() const override { return respinSymbolId; }
    void AddRespinLockSlot(engine::Ref<IRespinSlot> slot) override;
    void AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject> lockObject) override;
    void AddRespinLockSlot(engine::Ref<IRespinReel> reel) override;

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] bool CheckRespinNormal();
    [[nodiscard]] bool CheckRespinSpin3();
    void CheckRespinLock();
    void CheckSpin3();
    engine::Routine StartRespin();
    [[nodiscard]] static IRespinSlot* SlotOf(const engine::Ref<engine::GameObject>& cell);
    [[nodiscard]] std::vector<engine::Ref<IRespinSlot>> ShowingSymbol() const;

    StageSceneData* sData = nullptr;
};

// Registers Respin for scene descriptions (part of RegisterFeatureComponents).
void RegisterRespin(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
