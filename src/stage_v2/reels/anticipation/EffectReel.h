#pragma once
// The reel-stop anticipation of an engine-v2 reel group. Before each spin it writes every reel's scroll
// length (cells scrolled before landing) into the hub's pReelSlotCount: where the coming result holds
// bonus or scatter symbols that may still complete a trigger, later reels scroll longer and land later.
// Whenever a reel lands it decides whether the trigger is still possible, lights or darkens whole-reel
// highlights with the looping reel-effect sound, and switches the reels still spinning to fast or back
// to normal speed through the reel group.
//
// The concrete kinds (EffectReel_Std, EffectReel_2Hit, EffectReel_LockReel) bind a length routine and a
// landing check for the mode in force; this base holds what every kind shares.

#include <functional>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/reels/anticipation/EffectReelRule.h"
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

class Effect;

enum class EnumReelHighlightType : int { Eh_None = 0, Eh_Current = 1, Eh_Next = 2, Eh_Extra = 3 };
enum class EnumReelHighlightRuleType : int { None = 0, All = 1, Three = 2 };

class EffectReel : public engine::Component {
public:
    using Grid = std::vector<std::vector<int>>;
    using CheckDelegate = std::function<void(int)>;
    using CountDelegate = std::function<void()>;
    static constexpr int kNoPayingCount = 2147483647;

    EffectReel();

    EnumReelHighlightType type = EnumReelHighlightType::Eh_None; // scene
    Grid currentBonusStatus, currentScatterStatus;               // symbol rows of the coming result, per reel
    std::vector<int> currentBonusReel, currentScatterReel;       // lit reels, a reel may be listed twice
    int reelCount = 0;
    bool isActivate = false; // this component switched the reels to fast speed
    bool Used = false;
    bool isStopping = false;
    bool isWaitBonus = false;
    int waitReelID = 0;
    std::vector<int> reelSpinCounts; // table lengths of the mode in force
    std::vector<int> bonusHitCount, scatterHitCount;
    int minimumBonusCount = kNoPayingCount, minimumScatterCount = kNoPayingCount;
    float spinSpeedRatio = 1;
    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
    IReelGroup* reelGroup = nullptr;
    EnumReelHighlightRuleType bonusReelType = EnumReelHighlightRuleType::None; // scene
    std::vector<int> bonusAppearReal;                                          // scene
    std::vector<engine::Ref<Effect>> bonusHighlights;                          // scene
    EnumReelHighlightRuleType scatterReelType = EnumReelHighlightRuleType::None;
    std::vector<int> scatterAppearReal;
    std::vector<engine::Ref<Effect>> scatterHighlights;
    CheckDelegate Check;          // the landing check of the mode, with the landed reel
    CountDelegate CheckSpinCount; // the length routine of the mode
    std::unique_ptr<IEffectReelRule> BonusRule, ScatterRule;
    bool BonusCheck = false, ScatterCheck = false; // the feature can still trigger in this spin

    // Once, when the reel group sets up; each kind binds its routines after this base part.
    virtual void Init(const ReelOption& option, IReelGroup* rg) = 0;
    void NormalSpin();
    void FreeSpin();
    // The bonus and scatter rows of the coming result (per reel, visible rows from the top).
    void SetCurrent(const Grid& currentBonus, const Grid& currentScatter);
    [[nodiscard]] int GetSpinCount(int reelID) const;
    // The longest length any result can give the reel in the mode in force: the reel group sizes the
    // scroll sequences with it.
    [[nodiscard]] int LongestSpinCount(int reelID) const;
    // Spin end: every light out, the reel-effect sound stopped.
    virtual void Reset();
    // An early stop of the anticipation: Reset, then marked stopping. Nothing calls it.
    void SpinStop();

    void SpinFast(int reelID);
    void SpinNormal(int reelID);
    void BonusHighlightOn(int reelID);
    void BonusHighlightOff(int reelID);
    void ScatterHighlightOn(int reelID);
    void ScatterHighlightOff(int reelID, bool soundOff);
    void PlayHighlight();
    // Waits for a lit reel that never comes: both do nothing, and nothing calls them.
    void BonusHighlightWait() {}
    void ScatterHighlightWait() {}

protected:
    // The largest extended step the mode in force can give the step into reel `reelID` (0: none).
    [[nodiscard]] virtual int LongestExtension(int reelID) const;
    void Bind(CountDelegate count, CheckDelegate check);

    // ----- Length arithmetic -----
    // Hit ordinals from the rules, every length cleared, reel 0 at the first length.
    void BeginLengths();
    void CopyTableLengths();
    [[nodiscard]] int& Len(int r);
    [[nodiscard]] int Table(int r) const;
    [[nodiscard]] int L0() const { return Table(0); }
    [[nodiscard]] int Step(int r) const { return Table(r + 1) - Table(r); } // normal step r to r + 1
    [[nodiscard]] int B(int r) const;
    [[nodiscard]] int S(int r) const;
    [[nodiscard]] int BonusUpTo(int r) const;
    [[nodiscard]] int ScatterUpTo(int r) const;
    [[nodiscard]] bool BonusReaches(int ordinal) const { return ordinal >= minimumBonusCount - 1; }
    [[nodiscard]] bool ScatterReaches(int ordinal) const { return ordinal >= minimumScatterCount - 1; }
    [[nodiscard]] bool Appears(int reelID) const;
    // The layout's fast speed taken as a number of cells.
    [[nodiscard]] int FastCells() const;
    // The same bound for sizing: the rule item in force may still be the other mode's.
    [[nodiscard]] int LongestFastCells() const;
    [[nodiscard]] bool InFreeSpins() const;

    // ----- Landing -----
    RuleCheck CheckBonusRule(int reelID);
    RuleCheck CheckScatterRule(int reelID);
    void PlaySymbolSound(int symbolId);
    // The landed reel lights itself: a bonus hit, else a scatter or jackpot symbol at the window's top.
    void LightLanded(int r, bool hitB, bool hitS);
    // The second-to-last reel has landed: the last reel lights and speeds up while a trigger is possible.
    void LightLast();

private:
    void SoundEffectReel(bool play);
    int modeFastSpeed_ = 0;
};

// Registers EffectReel for scene descriptions (part of RegisterReelComponents).
void RegisterEffectReel(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
