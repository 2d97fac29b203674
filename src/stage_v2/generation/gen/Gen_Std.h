#pragma once
// The result generator of every engine-v2 stage. On EvGn_Gen it draws the next spin's windows from the
// per-reel urns of the active generation table (refilled only when empty), shapes them with the
// stage's symbol-role options, has the evaluator score them at once (EvHt_Trace), steers the outcome in
// normal spins where the math model asks (Gen_StdSteer.cpp), and builds the strip each reel scrolls
// through. It writes the hub's current buffers (pReelFirst, pReelFirstHit, pReelSecond,
// pReelSlotCount); switching between normal and free spins parks one mode's buffers in the hub's
// NS or FS set and brings the other's back.
//
// Main thread only, inside the raise of EvGn_Gen or EvGn_ChangeData.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/store/EnumStageSceneState.h"
#include "stage_kernel/ReelDraw.h"
#include "stage_kernel/cycle/jackpot/JackpotNext.h"
#include "stage_kernel/gen/GenModeSet.h"
#include "stage_kernel/gen/GenStdSteps.h"
#include "stage_v2/data/GenTables.h"
#include "stage_v2/data/IGen.h"
#include "stage_v2/data/JsonRule_Engine.h"
#include "stage_v2/generation/gen/GenRandom.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2 {
// The members that select the generator's options in the rules' member lists.
enum class EnumSymbolRole : int {
    Base = 1,
    ReelPerOne = 2,
    MultiSeat = 4,
    Stacked = 8,
    Locking = 16,
    Nudging = 32, // selects the multi-symbol one-per-reel option, not a nudge
    Expanding = 64,
    Change = 128,
    AllWild = 512,
    AllinOne = 16384,
    Jackpot = 32768,
    ReelPerOne2 = 65536,
    Dist = 131072,
    ForceHit = 524288,
    ForceAppear = 2097152,
};
} // namespace Tarvo::StageScene_v2

namespace Tarvo::StageScene_v2::Play {

// What the jackpot feature decides for the coming draw: the kernel's.
using StageKernel::JackpotNext;

// The generator kind the stage start-up hands over.
enum class EnumActorGen : int { None = 0, Gen_Std = 1, Gen_Train = 2, Gen_Ladder = 3 };

class Gen_Std : public Lib::IGen, public StageKernel::GenStdSteps<Gen_Std> {
    friend class StageKernel::GenStdSteps<Gen_Std>;

public:
    using Grid = std::vector<std::vector<int>>;
    using CheckDelegate = std::function<bool(bool isAppear, int reelid)>;
    using ForceDelegate = std::function<int()>;

    // Listens to EvGn_Gen and EvGn_ChangeData at once.
    explicit Gen_Std(StageSceneData& sd, GenRandom rnd = {});
    ~Gen_Std() override;
    Gen_Std(const Gen_Std&) = delete;
    Gen_Std& operator=(const Gen_Std&) = delete;

    void Init() override;
    void EvGn_Gen() override;
    void Destroy() override;
    virtual void EvGn_ChangeData();

    void Init_Setting();
    void SetNS();
    virtual void SetFS();
    // Draws the windows of every reel that is not locked, running the first and firstEnd chains.
    void Gen_First();
    // Builds every reel's strip ending with its window, runs the second and secondEnd chains, then
    // the kind pass.
    void Gen_Second();
    void Gen_First_External();
    void Gen_FS();
    void Gen_Boost();
    // One symbol from the reel's urn; an empty urn refills from the table, a table of total 0 gives 0.
    [[nodiscard]] int RNG_First(int rpos);
    // One symbol drawn uniformly from the reel's strip list; nothing is taken out.
    [[nodiscard]] int RNG_Second(int rpos);

    // --- Outcome steering (Gen_StdSteer.cpp) ---
    void Steer();
    void Gen_FreeSpin(int n);
    void Gen_BaseHit(bool nohit);
    void Gen_CancelHit();
    void Gen_MinHit();
    void Gen_BigWin();
    // In free spins: a random fsForceHitSymbol along fsForceHitLine distinct random paylines on reels 0 to
    // 2, sparing cells that hold the expanding symbol.
    void Gen_FsMinHit();
    void ResetMaxHitCount();
    [[nodiscard]] bool ContainsSlot(const std::vector<int>& source, int reelid, int slotid) const;

    // Symbol roles that no member binds: the nudge only takes its value row place, the others do nothing.
    void SOpt_Nudging() { ++symbolRolePos; }
    void SOpt_WildChange() {}
    void SOpt_Empty(int rpos, int spos) { (void)rpos, (void)spos; }
    void SOpt_Collect(int rpos, int spos) { (void)rpos, (void)spos; }
    void SOpt_Dual(int rpos, int spos) { (void)rpos, (void)spos; }
    void SOpt_Jacpot(int rpos, int spos) { (void)rpos, (void)spos; }

    EnumActorGen genType = EnumActorGen::Gen_Std;
    std::vector<int> wildSymbolId; // per in-stage level: what symbol 1 becomes on the train machine
    CheckDelegate AppearCheck;
    ForceDelegate ForceCheck;
    int rngNo = 0;
    int symbolRolePos = -1;
    std::vector<int> fsReel, usedsymbol;
    std::vector<int> slots{0, 1, 2};
    Lib::EnumStageSceneState preStageSceneState = Lib::EnumStageSceneState::Es_None;

    [[nodiscard]] int ReelCount() const { return pReelCnt_; }
    [[nodiscard]] int StripSt(int reel) const { return Row(*pStripSt_, reel); }
    [[nodiscard]] int StripEn(int reel) const { return Row(*pStripEn_, reel); }
    [[nodiscard]] std::size_t FirstChainSize() const { return pGenFirst_->size(); }
    [[nodiscard]] std::size_t FirstEndChainSize() const { return pGenFirstEnd_->size(); }
    [[nodiscard]] std::size_t SecondChainSize() const { return pGenSecond_->size(); }
    [[nodiscard]] std::size_t SecondEndChainSize() const { return pGenSecondEnd_->size(); }

protected:
    // Refills every reel's urn from the active table, each to its full total.
    void RefillUrns() { draw_.RefillUrns(); }
    void RefillUrn(int rpos) { draw_.RefillUrn(rpos); }
    // What an urn draw that reaches no symbol (past a negative count) gives: the counts' sum `held`,
    // at most the table's `last` symbol.
    [[nodiscard]] virtual int UnreachedSymbol(int held, int last) const;
    void UrnWarning(const std::string& what) { draw_.UrnWarning(what); }
    // Whether the jackpot, distribution, forced-hit and forced-appearance members bind their options.
    bool bindFeatureOptions_ = true;
    // Gen_FsMinHit, with or without sparing the expanding symbol's cells.
    void FsMinHit(bool spareExpanding);
    // Symbol 1 becomes `to` in every window, hit window and strip: the train and ladder machines.
    void ReplaceKindSymbol(int to);
    void WriteCell(int reel, int cell, int symbol, bool strip);
    [[nodiscard]] int WindowLength(int reel) const;

    StageSceneData& sData;
    // The kernel's reel draw: the urns, the strips and the random sources they draw from.
    StageKernel::ReelDraw draw_;
    GenRandom& rnd_ = draw_.rnd;

private:
    // The train machine's generator shares the draw and binds variants of some options.
    friend class Gen_Train;
    using CellOption = void (Gen_Std::*)(int rpos, int spos);
    using EndOption = void (Gen_Std::*)();
    enum class Mode { None, NS, FS };
    using ModeSet = StageKernel::GenModeSet<Gen_Std>;

    static int Row(const std::vector<int>& v, int i) {
        return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0;
    }
    void BuildMode(ModeSet& set, const RuleItem& item, bool fs);
    void SwitchTo(Mode m);
    void BindMode(const ModeSet& s, const std::vector<IntArray2D>& firstSymbolCnt, const IntRowRef& divFirst,
                  const IntRowRef& divSecond, const IntGridRef& symbolListSecond);
    void SizeBuffers();
    void SelectDrawMode();
    // Takes the draws Gen_Second would take, building nothing: for strips that are built again before
    // anything reads them. Only where building them would change nothing else (no strip options and no
    // kind pass); false, and nothing taken, otherwise.
    [[nodiscard]] bool SkipSecond();
    void RunFirstEnd();
    [[nodiscard]] bool HasKindPass() const;
    void KindPass();
    [[nodiscard]] int WildId() const;

    // --- Options (Gen_StdOptions.cpp); the virtual ones have train variants ---
    virtual void SOpt_ReelPerOne_First(int rpos, int spos);
    virtual void SOpt_ReelPerOneMulti_First(int rpos, int spos);
    virtual void SOpt_ReelPerOne_Second(int rpos, int spos);
    virtual void SOpt_ReelPerOneMulti_Second(int rpos, int spos);
    // --- Feature options (Gen_StdFeatures.cpp); none advances the cursor but the per-one option ---
    void SOpt_Jackpot();
    virtual void SOpt_ReelPerOne2_SecondEnd();
    virtual void SOpt_AllinOne();
    virtual void SOpt_ReelPerOne2_FirstEnd();
    // The hit distribution's draws: the weighted bag draw, taking the symbol out; a pair of 20 or 14, only
    // 14 where the reel's visible rows show 20 already; the free-spin rows written upward from the bottom.
    [[nodiscard]] int DistSymbol(std::vector<int>& bag) { return WeightedDraw(bag, true); }
    [[nodiscard]] int PairSymbol(int reel);
    [[nodiscard]] int DistFsCell(int reel, int row) const;
    // The model row of the per-row steering tables: the hub's level row.
    [[nodiscard]] int ModelRow() const;
    [[nodiscard]] int WeightedDraw(std::vector<int>& table, bool take);
    void CopyWindowToStrip(int reel);
    void SOpt_ForceHit_SecondEnd();
    void SOpt_ForceAppear_SecondEnd();
    [[nodiscard]] bool ShowsInVisibleRows(int reel, int symbol) const;
    void OnePerReel(int rpos, int spos, bool strip, bool fromUrn, bool belowStart, const char* message, bool withReel,
                    bool withCursor);

    // Holds the shared generator for the draw in progress; the outermost scope lets it go.
    class DrawScope : public StageKernel::ReelDraw::Scope {
    public:
        explicit DrawScope(Gen_Std& g) : Scope(g.draw_) {}
    };
    engine::SysRandom forceRnd_;
    bool listening_ = false;

    ModeSet ns_, fs_;
    Mode mode_ = Mode::None;
    bool shareLockRows_ = false; // a locking free-spin run draws into the normal-spin window itself
    // The mode in force, under the generator's names.
    StageKernel::GenBound<Gen_Std> bound_;
    int& pReelCnt_ = bound_.reelCnt;
    const std::vector<int>*& pStripSt_ = bound_.stripSt;
    const std::vector<int>*& pStripEn_ = bound_.stripEn;
    const std::vector<CellOption>*& pGenFirst_ = bound_.first;
    const std::vector<CellOption>*& pGenSecond_ = bound_.second;
    const std::vector<EndOption>*& pGenFirstEnd_ = bound_.firstEnd;
    const std::vector<EndOption>*& pGenSecondEnd_ = bound_.secondEnd;
    const std::vector<IntArray2D>*& pSymbolRoleFirst_ = bound_.firstValue;
    const std::vector<IntArray2D>*& pSymbolRoleFirstEnd_ = bound_.firstEndValue;
    const std::vector<IntArray2D>*& pSymbolRoleSecond_ = bound_.secondValue;
    const std::vector<IntArray2D>*& pSymbolRoleSecondEnd_ = bound_.secondEndValue;
    const std::vector<IntArray2D>*& pFirstSymbolCnt_ = bound_.firstSymbolCnt;

    // The active table's sources, shared with the hub.
    IntGridRef sdSymbolListFirstNS_, sdSymbolListFirstFS_, sdSymbolListSecondNS_, sdSymbolListSecondFS_;
    IntRowRef sdDivFirstNS_, sdDivFirstFS_, sdDivSecondNS_, sdDivSecondFS_;
    // The draw's bound tables and live urns, under the generator's names.
    IntGridRef& pSymbolListSecond_ = draw_.pSymbolListSecond;
    IntGridRef& pGenSymbolListRef_ = draw_.pGenSymbolListRef;
    IntGridRef& pGenSymbolListFirst_ = draw_.pGenSymbolListFirst;
    IntRowRef& pDivFirst_ = draw_.pDivFirst;
    IntRowRef& pDivSecond_ = draw_.pDivSecond;
    IntRowRef& pGenDivFirst_ = draw_.pGenDivFirst;
};

} // namespace Tarvo::StageScene_v2::Play
