#pragma once
// The reel group of an engine-v2 stage: it sets the reels up when the stage starts, starts them all on
// EvNgRg_SpinSt, moves them once per frame with the engine's smoothed frame time, and when the last reel
// has sprung back it closes the spin and raises EvRgNg_SpinEn. While no spin runs it hears the back key
// and taps on the stage. Its Stop ends every routine started on it (the reels' cell-action and locking
// routines, the after-spin run, the highlight passes).
//
// The after-spin actions and the spin-end chain are operation slots that the stage's rules fill (empty:
// the after-spin run answers EvNg_Action on the next frame); the highlight passes answer after their
// fixed times.

#include <functional>
#include <map>
#include <vector>

#include "core/events/EnumEvent.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/reels/anticipation/IReelGroup.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class EffectReel;
struct StoredIntArray;
class Reel;
class SlotAction;

enum class EnumReelGroup : int { reelGroup_Standard = 0, reelGroup_LastReel = 1 };

class ReelGroup_Std : public engine::Component, public IReelGroup {
public:
    using CoroutineDelegate = std::function<engine::Routine()>;
    using Action = std::vector<std::function<void()>>; // run in the order added

    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
    RuleItem baseRule;
    EnumReelGroup type = EnumReelGroup::reelGroup_Standard;
    std::vector<engine::Ref<Reel>> reelArray;
    engine::Ref<EffectReel> effectReel;
    std::vector<std::vector<int>>* sdFixedSlotData = nullptr;
    std::map<int, std::vector<std::vector<int>>>* sdResultCollect = nullptr;
    std::map<int, std::vector<engine::Ref<SlotAction>>>* sdResultCollectSlot = nullptr; // the hub's, for the plots
    std::vector<CoroutineDelegate> afterActions, afterActionsNS, afterActionsFS;
    Action SetNext, SetNextNS, SetNextFS;
    engine::RoutineHandle highlightCor;
    engine::Ref<engine::GameObject> NSClickArea, FSClickArea;
    float slotHeight = 0;
    bool isSpin = false, isImport = false, isquitting = false;

    // Builds the after-spin lists and spin-end chains from the stage's rules; with none set they stay
    // empty.
    std::function<void(ReelGroup_Std&)> initAction;
    // The locking, expansion and restore steps of the switch to free spins, and the locking action a
    // locking free-spin run waits for; with none set the switch only changes the reels' mode.
    std::function<void(ReelGroup_Std&)> freeSpinLocking;
    std::function<engine::Routine()> playLockingFS;

    void Init() override;
    void InitView() override;
    void SpinFast() override;
    void SpinNormal() override;
    void SpinEnd() override;

    void SetRuleMax();
    virtual void ClickAreaAction();
    // Every reel stops its highlights; routines keep running.
    void Clear();
    // The same, then every routine started on this component ends.
    void Stop();
    [[nodiscard]] int ReelCount() const;

    // Event handlers.
    void EvRg_Init() { Init(); }
    void EvRg_InitView() { InitView(); }
    void EvRg_InitImportView();
    void EvNgRg_SpinSt();
    void EvRg_SpinStop();
    void EvNgRg_AfterActionSt();
    void EvJpRg_PlayHighlightSt();
    void EvBnRg_PlayHighlightSt();
    void EvScRg_PlayHighlightSt();
    virtual void EvEpRg_PlayHighlightSt();
    void EvRg_StopHighlight();
    void EvRg_SetSpinCount();
    virtual void EvRg_FreeSpin();
    virtual void EvRg_NormalSpin();
    virtual void EvRg_NormalSpinAfter();
    void EvRg_CollectSlot();
    void EvRg_HideLock();
    void EvRg_RestoreLock();
    void EvRg_TransparentOn();
    void EvRg_TransparentOff();
    void EvRg_ImportCoinSymbol();

    // --- After-spin actions and spin-end chains (ReelGroup_AfterAction.cpp) ---
    // What the lists and chains hold, by action name, in their order.
    std::vector<const char*> afterActionNamesNS, afterActionNamesFS, setNextNamesNS, setNextNamesFS;
    // Builds both lists and chains from the stage's rules and puts the pair in force that the stage's
    // state asks for (a stage restored in free spins takes the free-spin pair).
    void InitAction();
    engine::Routine PlayNudging();
    engine::Routine PlayChange();
    virtual engine::Routine PlayLocking();
    engine::Routine PlayExpand();
    engine::Routine PlayCollect();
    engine::Routine PlayPlot();
    virtual engine::Routine PlayRespin();
    engine::Routine PlayLockingFS();
    void Respin();
    void Locking();
    void Locking(const std::vector<int>& lockSymbols);
    void Locking(const StoredIntArray& lockSymbols);
    void Expand();
    virtual void LockingFS();
    // Steps 5 and 6 of the switch to free spins: relock saved cells when restoring, expand or lock.
    void FreeSpinLocking();

protected:
    // The first free spin starts by itself once no popup is open, unless the player picks the free
    // spins, none are left, or a bonus game runs on a stage that does not spin beside it.
    engine::Routine StartFirstFreeSpin();
    // A respin's lock animations start this far apart, reel after reel.
    static constexpr float kRespinReelStep = 0.1f;

    // Where the last-reel group differs from this one.
    [[nodiscard]] virtual bool Hears(Lib::EnumEvent event) const;
    [[nodiscard]] virtual std::vector<std::vector<int>>& RuleMaxBonusLists();
    virtual void UnlockAfterFreeSpins();
    [[nodiscard]] virtual bool ReelsHeld() const;
    // Whether the free-spin list and chain carry the expansion.
    [[nodiscard]] virtual bool ExpandsInFreeSpins() const;
    // Sets every reel's view up with its first symbols.
    virtual void InitReels();

    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    void Listen();
    void BackKey();
    engine::Routine AfterAction();
    engine::Routine HighlightCor(Lib::EnumEvent finish, float seconds);
    engine::Routine WinLineHighlight();
    engine::Routine SetFreeSpinData();
    void FixedHighlight(Lib::EnumEvent finish);
    [[nodiscard]] bool LocksInFreeSpins() const;

    bool listening_ = false;
    bool lastReelHeld_ = false;
};

// Registers ReelGroup_Std for scene descriptions (part of RegisterReelComponents).
void RegisterReelGroup_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
