// The kernel's reels over an engine that is not engine v2: a hub that names its values as engine v1 does
// (a plain fast-spin flag, its own cell size and fast-symbol interval) and cells of its own. Building every
// reel template here fails when kernel code reads a value by one engine's name; the speed checks fail
// when the reel reads the fast spin from anything but the engine's own flag.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/FlagWord.h"
#include "core/containers/IntArray2D.h"
#include "engine/object/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/StageCore.h"
#include "stage_kernel/reels/group/ReelGroup.h"
#include "stage_kernel/reels/highlight/Effect.h"
#include "stage_kernel/reels/paylines/LineControl.h"
#include "stage_kernel/reels/reel/Reel.h"
#include "stage_kernel/reels/reel/ReelActions.h"
#include "stage_kernel/reels/reel/Reel_OneSlot.h"

namespace Tarvo::OtherEngine {

enum class InitFlag : int { None = 0, SymbolOrder = 64, Plot = 128 };
enum class SymbolType : int { Normal = 0, Nudging = 8, Locking = 16 };
enum class SpinType : int { None = 0, Normal = 1, Reverse = 2 };
enum class BonusFSType : int { None = 0, Lock = 9, Expand = 10 };
enum class StageOption : int { None = 0, Eo_PlotBonus = 2 };
enum class ReelState : int { Es_None = 0, Es_Locking = 256 };

} // namespace Tarvo::OtherEngine

template <>
struct Tarvo::Lib::IsFlagWord<Tarvo::OtherEngine::InitFlag> : std::true_type {};
template <>
struct Tarvo::Lib::IsFlagWord<Tarvo::OtherEngine::SymbolType> : std::true_type {};
template <>
struct Tarvo::Lib::IsFlagWord<Tarvo::OtherEngine::StageOption> : std::true_type {};
template <>
struct Tarvo::Lib::IsFlagWord<Tarvo::OtherEngine::ReelState> : std::true_type {};

namespace Tarvo::OtherEngine {

using Lib::operator|=;
using Lib::operator&=;
using Lib::operator~;

struct ReelOption {
    std::vector<int> stripSlotCnt, slotCnt;
    int top = 0, bottom = 0, normalSpeed = 0, fastSpeed = 0;
    std::vector<SpinType> spinType;
};
struct RuleItem {
    ReelOption reel;
    struct {
        struct {
            int fastSymbol = 0, nudging = 0, locking = 0, respin = 0;
        } flag;
    } symbol;
};
struct StoredList {
    const std::vector<int>& values;
};

class Slot : public engine::Component {
public:
    int id = 0, symbolId = 0;
    engine::Ref<engine::SpriteRenderer> normal;
    void Init(int s) { symbolId = s; }
    void Change(int s) { symbolId = s; }
    void ChangeFastSymbol(int s) { symbolId = s; }
    void SetEmptySlot(int s) { symbolId = s; }
    void ActionStop() {}
};

class SlotAction : public engine::Component {
public:
    int symbolId = 0;
    bool isLocked = false, isExpand = false;
    engine::Ref<engine::GameObject> stopActive;
    engine::Ref<engine::SpriteRenderer> normal;
    engine::Ref<engine::Animator> activeAni;
    engine::SpriteRenderer* ActionPlay(StageKernel::EnumSymbolActionType, bool) { return nullptr; }
    void ActionStop() {}
    engine::Routine Nudge(float) { co_return; }
    engine::Routine Expansion(float) { co_return; }
    void NudgingStop() {}
    void Unlock() { isLocked = false; }
    void HideLockSymbol() {}
    void RestoreLockSymbol() {}
};

class Effect : public engine::Component {
public:
    void Width(float) {}
    void Height(float) {}
    void Init(engine::Transform*, engine::Vector3) {}
    void StartHighlight() {}
    void StopHighlight() {}
};

class EffectReel : public engine::Component {
public:
    std::function<void(int)> Check;
    void Init(const ReelOption&, StageKernel::IReelGroup*) {}
    void Reset() {}
};

struct SlotMask {
    static std::vector<engine::Material> ApplyMask(const engine::Transform*, int, engine::SpriteMask*) { return {}; }
    static void ResizeMask(engine::SpriteMask*, float, float) {}
};

struct ImageDictionary {
    bool TryGetValue(const std::string&, engine::Sprite&) const { return false; }
};

// The hub as the other engine names it: only the values the kernel is said to read, in their shapes.
struct Hub : StageKernel::StageCore {
    static Hub* Instance() { return nullptr; }
    struct SymbolItem {
        int slotCount = 1, order = 0;
    };
    std::map<int, SymbolItem> symbolImageDic;
    struct {
        struct {
            RuleItem ns, fs;
            struct {
                BonusFSType type = BonusFSType::None;
                std::vector<int> lockSymbol;
            } bonusFS;
        } rule;
        struct {
            InitFlag flagOption = InitFlag::None;
        } initOption;
    } jsonRule_Engine;
    struct {
        struct Rule {
            SymbolType type = SymbolType::Normal;
            std::vector<int> extraId;
        };
        std::vector<Rule> symbols;
        std::vector<int> collectId;
    } jsonRule_Symbol;
    struct {
        std::vector<Lib::IntArray2D> lineNS;
    } jsonRule_Line;
    struct {
        std::string shadow, backPanel, backPanelFS;
    } highlightPanelName;
    ImageDictionary imageDic;
    int reelCount = 0, changeSymbolCount = 0, lockingCount = 0, expandSymbolId = 0, fsCnt = 0, fsMax = 0;
    StageOption opState = StageOption::None;
    ReelState reelState = ReelState::Es_None;
    std::vector<int> changeSymbolList, lockSymbolList;
    std::vector<bool> expandReel, expandReelCurrent;
    Grid arrReelFixed, resultScatterCurrent, resultJackpotCurrent;
    std::vector<bool> lockedReel;
    std::map<int, Grid> resultCollectCurrent;
    const Grid* currentPlayData = nullptr;
    std::vector<const Grid*> effectQueue;

    // Named in the other engine's words.
    bool isFastSpin = false;
    float slotWidth = 0, slotHeight = 0, changeWaitTime = 0, lockingTime = 0, nudgingTime = 0;
    int fastSymbolInterval = 0;
    bool ChangeSymbol = false;
};

struct ReelEngine {
    using Hub = OtherEngine::Hub;
    using Slot = OtherEngine::Slot;
    using SlotAction = OtherEngine::SlotAction;
    using Effect = OtherEngine::Effect;
    using EffectReel = OtherEngine::EffectReel;
    using SlotMask = OtherEngine::SlotMask;
    using ReelOption = OtherEngine::ReelOption;
    using EnumInitFlag = InitFlag;
    using EnumReelSpinType = SpinType;
    using EnumSymbolType = SymbolType;
    static float SlotWidth(const Hub& hub) { return hub.slotWidth; }
    static float SlotHeight(const Hub& hub) { return hub.slotHeight; }
    static bool FastSpin(const Hub& hub) { return hub.isFastSpin; }
    static int FastSymbolInterval(const Hub& hub) { return hub.fastSymbolInterval; }
    static StageKernel::StageCore::Grid& ReelSecond(Hub& hub) { return hub.pReelSecond; }
    static void SetSoundType(Hub&, int) {}
    static float ChangeWaitTime(const Hub& hub) { return hub.changeWaitTime; }
    using StoredIntArray = StoredList;
    static void AddRespinLockReel(Hub&, StageKernel::Reel<ReelEngine>&) {}
};

class Reel : public StageKernel::Reel<ReelEngine> {
public:
    void PlaySlotAction(int) override {}
    virtual int Lock(std::vector<int>&, const std::vector<int>&) { return 0; }
    virtual int Lock(std::vector<int>&, const StoredList&) { return 0; }
    virtual void LockFS_beforeGen() {}
    virtual engine::Routine LockingPlay() { co_return; }
    void EmptySlot(int, int) {}
};

struct ReelGroupEngine : ReelEngine {
    using Reel = OtherEngine::Reel;
    using RuleItem = OtherEngine::RuleItem;
    using EnumBonusFSType = BonusFSType;
    using EnumStageOption = StageOption;
    using EnumReelState = ReelState;
    using CollectSlots = std::map<int, std::vector<engine::Ref<SlotAction>>>;
    static bool ChangeSymbol(const Hub& hub) { return hub.ChangeSymbol; }
    static float LockingTime(const Hub& hub) { return hub.lockingTime; }
    static float NudgingTime(const Hub& hub) { return hub.nudgingTime; }
};

class ReelGroup : public StageKernel::ReelGroup<ReelGroupEngine> {
public:
    void Init() override {}
    void InitView() override {}
    void Respin() override {}
};

class LineControl : public StageKernel::LineControl<ReelEngine> {};

} // namespace Tarvo::OtherEngine

template class Tarvo::StageKernel::Reel<Tarvo::OtherEngine::ReelEngine>;
template class Tarvo::StageKernel::Reel_OneSlot<Tarvo::OtherEngine::ReelEngine, Tarvo::OtherEngine::Reel>;
template class Tarvo::StageKernel::ReelGroup<Tarvo::OtherEngine::ReelGroupEngine>;
template class Tarvo::StageKernel::Effect<Tarvo::OtherEngine::Hub>;
template class Tarvo::StageKernel::Effect_Panel<Tarvo::OtherEngine::Hub>;
template class Tarvo::StageKernel::LineControl<Tarvo::OtherEngine::ReelEngine>;
template class Tarvo::StageKernel::LineControl1<Tarvo::OtherEngine::LineControl>;

namespace Tarvo::OtherEngine {
namespace {

using SS = Lib::EnumStageSceneState;

// A reel of 1 hidden row above, 3 rows and 1 below, 20 and 30 cells a second at a cell of 2 units, whose
// strip holds 12 entries, on the other engine's hub.
struct ReelOnOtherHub {
    Hub hub;
    OtherEngine::Reel reel;

    ReelOnOtherHub() {
        hub.pReelSlotCount = {12};
        hub.pReelSecond = {std::vector<int>(12, 0)};
        reel.sData = &hub;
        reel.reelId = 0;
        reel.slotCount = 3;
        reel.slotTop = 1;
        reel.slotBottom = 1;
        reel.slotMax = 5;
        reel.initSpeed = 4;
        reel.normalSpeed = 40;
        reel.fastSpeed = 60;
        reel.fastAutoSpeed = 90;
    }
};

TEST(ReelKernel, TheCruisingAndEarlyStopSpeedsFollowTheEnginesOwnFastSpinFlag) {
    struct Case {
        bool fastSpin;
        SS state;
        float cruise;
    };
    for (const Case& c : {
             Case{false, SS::Es_None, 40},
             Case{false, SS::Es_Auto, 40},
             Case{true, SS::Es_None, 60},
             Case{true, SS::Es_Auto, 90},
         }) {
        SCOPED_TRACE(std::to_string(c.fastSpin) + " / " + std::to_string(static_cast<int>(c.state)));
        ReelOnOtherHub t;
        t.hub.isFastSpin = c.fastSpin;
        t.hub.stageState = c.state;
        t.reel.SpinStart();
        EXPECT_TRUE(t.reel.isSpin);
        EXPECT_EQ(t.reel.resultSpinCount, 12);
        EXPECT_FLOAT_EQ(t.reel.currentSpeed, 4);
        EXPECT_FLOAT_EQ(t.reel.spinSpeed, c.cruise);
        t.reel.SpinStop();
        // The ring plus the reel's index are left to scroll, at twice the cruising speed.
        EXPECT_EQ(t.reel.spinCount, 12 - 5);
        EXPECT_FLOAT_EQ(t.reel.spinSpeed, 2 * c.cruise);
        EXPECT_FLOAT_EQ(t.reel.currentSpeed, 2 * c.cruise);
    }
}

} // namespace
} // namespace Tarvo::OtherEngine
