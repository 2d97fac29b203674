#pragma once
// The result generator of the engine-v1 stages. On EvGn_Gen it draws the next spin's windows from the
// per-reel urns, every draw from full urns (taken without replacement within the window), shapes them
// with the stage's symbol-role options, has the evaluator score them at once (EvHt_Trace), steers the
// outcome by the math model (Gen_StdSteer.cpp) and builds the strip each reel scrolls through, ending
// with the window. It writes the hub's buffers in force; switching between normal and free spins parks
// one mode's buffers in the hub's NS or FS set and brings the other's back.
//
// Main thread only, inside the raise of EvGn_Gen or EvGn_ChangeData.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/store/EnumStageSceneState.h"
#include "stage_kernel/GenRandom.h"
#include "stage_kernel/ReelDraw.h"
#include "stage_kernel/cycle/jackpot/JackpotNext.h"
#include "stage_kernel/gen/GenModeSet.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_kernel/gen/GenStdSteps.h"
#include "stage_kernel/parts/IGen.h"
#include "stage_v1/data/EnumActor.h"
#include "stage_v1/data/JsonRule_Engine.h"

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

using StageKernel::EngineRandomScope;
using StageKernel::GenRandom;
using StageKernel::IntGridRef;
using StageKernel::IntRowRef;
using StageKernel::JackpotNext;

class Gen_Std : public StageKernel::IGen, public StageKernel::GenStdSteps<Gen_Std> {
    friend class StageKernel::GenStdSteps<Gen_Std>;

public:
    using Grid = std::vector<std::vector<int>>;
    // Whether a result without a win may stand (the hub's hit-rate limits); its counter is passed along.
    using HitPerCheck = std::function<bool(int& hitCnt)>;

    // Listens to EvGn_Gen and EvGn_ChangeData at once.
    explicit Gen_Std(StageSceneData& sd, GenRandom rnd = {});
    ~Gen_Std() override;
    Gen_Std(const Gen_Std&) = delete;
    Gen_Std& operator=(const Gen_Std&) = delete;

    // Binds the tables, builds the option chains and draws a first window, without steering.
    void Init() override;
    // Draws, scores and steers the next result, then builds its strips.
    void EvGn_Gen() override;
    void Destroy() override;
    // The hub's tables in force again (a level switch).
    virtual void EvGn_ChangeData();

    virtual void Init_Setting();
    void SetNS();
    void SetFS();
    // Every unlocked reel's window drawn from full urns, cell by cell with the first chain, then the
    // first-end chain.
    virtual void Gen_First();
    // Every reel's strip: its scroll cells from the one next to the window down, with the second chain,
    // then the window; then the second-end chain.
    virtual void Gen_Second();
    // The strip's earlier form: scroll cells drawn from cell 0 up; nothing calls it.
    void Gen_Second_old();
    // The window handed in through the hub's arrReelNextResult, held cells kept.
    virtual void Gen_First_External();
    // One urn draw; an urn whose counts reach no symbol takes nothing (Unreached).
    [[nodiscard]] virtual int RNG_First(int rpos);
    // One strip-list draw, with replacement; a reel whose strip list has no entries gives 0 and is reported.
    [[nodiscard]] int RNG_Second(int rpos);
    // Whether one of the lines passes through window cell `row` of the reel.
    [[nodiscard]] bool ContainsSlot(const std::vector<int>& lines, int reel, int row) const;

    // --- Outcome steering (Gen_StdSteer.cpp) ---
    void Gen_FS();
    void Gen_Boost();
    void Gen_FreeSpin(int count);
    void Gen_BaseHit(bool nohit);
    void Gen_MinHit();
    void Gen_BigWin();
    // The losing-run limit drawn again, its count started over.
    void ResetMaxHitCount();
    // Nothing calls these two.
    void Gen_CancelHit();
    void Gen_FsMinHit();

    // --- Options bound by no role ---
    void SOpt_Nudging() { ++symbolRolePos; }
    void SOpt_WildChange() {}
    void SOpt_Empty(int rpos, int spos) { (void)rpos, (void)spos; }
    void SOpt_Collect(int rpos, int spos) { (void)rpos, (void)spos; }
    void SOpt_Dual(int rpos, int spos) { (void)rpos, (void)spos; }
    void SOpt_Jacpot(int rpos, int spos) { (void)rpos, (void)spos; }
    void SOpt_HitDistPerOne_old() { SOpt_HitDistPerOne(); }

    // The hub's hit-rate check; unset, a result without a win stands.
    HitPerCheck checkHitPer;

    int rngNo = 0;
    int symbolRolePos = -1;
    std::vector<int> fsReel, usedsymbol, selectedreel;
    std::vector<int> slots{0, 1, 2};
    Lib::EnumStageSceneState preStageSceneState = Lib::EnumStageSceneState::Es_None;

    [[nodiscard]] int ReelCount() const { return pReelCnt_; }
    // The jackpot machine of nine one-cell reels, whose lines list reel numbers: stage 400 laid out so. A
    // stage 400 of reels of several cells forces its hits as every other stage does.
    [[nodiscard]] bool NineOneCellReels() const;
    // Every reel a single cell (the jackpot machine's layout).
    [[nodiscard]] bool OneCellReels() const;
    // A jackpot draw on reels of several cells: the steered count of the stage's jackpot symbol on as
    // many window cells of the free reels, none elsewhere in the window (none at all when cancelled).
    void PlaceJackpotInWindow(int count);
    [[nodiscard]] int StripSt(int reel) const;
    [[nodiscard]] int StripEn(int reel) const;
    [[nodiscard]] std::size_t FirstChainSize() const { return pGenFirst_->size(); }
    [[nodiscard]] std::size_t FirstEndChainSize() const { return pGenFirstEnd_->size(); }
    [[nodiscard]] std::size_t SecondChainSize() const { return pGenSecond_->size(); }
    [[nodiscard]] std::size_t SecondEndChainSize() const { return pGenSecondEnd_->size(); }

protected:
    using CellOption = void (Gen_Std::*)(int rpos, int spos);
    using EndOption = void (Gen_Std::*)();
    enum class Mode { None, NS, FS };
    using ModeSet = StageKernel::GenModeSet<Gen_Std>;

    // The symbol an urn draw gives that reaches no symbol (past a negative count): the counts' sum, at
    // most the table's last symbol.
    [[nodiscard]] virtual int Unreached(int held, int last) const;
    // The model row of the per-row steering tables: boostIdx in the level-first form, else the lookup's.
    [[nodiscard]] virtual int ModelRow() const;
    void BuildGeometry(ModeSet& set, const RuleItem& item) const;
    void BuildChains(ModeSet& set, const RuleItem& item, bool fs);
    void SelectDrawMode();
    // Every urn refilled, then the window draw itself, with or without the held cells of a respin.
    void DrawFromFullUrns(bool held);
    // The window draw cell by cell with the first chain, from urns already full (held: with the held
    // cells of a respin).
    void DrawCellByCell(bool held, int reels);
    void RunFirstEnd();
    [[nodiscard]] bool Locked(int reel) const;
    void WriteCell(int reel, int cell, int symbol, bool strip);
    // The trigger symbol of free spins and where the last scoring found it.
    [[nodiscard]] int TriggerSymbol() const;
    [[nodiscard]] const Grid& TriggerPositions() const;
    // Draws until the result stands: a win or a feature hit, or the hit-rate check lets it stand; a
    // run past the redraw bound is reported as `where`.
    void DrawUntilStanding(const char* where);
    // The trigger symbols the last scoring found are drawn away, then `count` are placed on shuffled
    // reels whose urn holds the trigger (`unlockedOnly`: locked reels are neither cleared nor chosen;
    // `strip`: the strips' copies are written too). False, with nothing changed, unless three reels do;
    // with `count` 2 or less the last of them is never chosen.
    bool PlaceTriggers(int count, bool unlockedOnly, bool strip);
    // Reports a redraw loop that hit its bound.
    static void ReportLoop(const std::string& where);

    // --- Options (Gen_StdOptions.cpp) ---
    void SOpt_ReelPerOne_First(int rpos, int spos);
    void SOpt_ReelPerOneMulti_First(int rpos, int spos);
    void SOpt_ReelPerOne_Second(int rpos, int spos);
    void SOpt_ReelPerOneMulti_Second(int rpos, int spos);
    void SOpt_Jackpot();
    void SOpt_ReelPerOne2_FirstEnd();
    void SOpt_AllinOne() { AllinOne(GenReady()); }
    // One symbol of the group per visible column; `ready`: a column without one gets one.
    void AllinOne(bool ready);
    [[nodiscard]] bool GenReady() const;
    // The hit distribution's draws: the urn rule over the distribution bag, taking the drawn symbol out; a
    // pair of 20 or 14 by an even or odd draw; the free-spin rows written as they are numbered.
    [[nodiscard]] int DistSymbol(std::vector<int>& bag);
    [[nodiscard]] int PairSymbol(int reel);
    [[nodiscard]] int DistFsCell(int /*reel*/, int row) const { return row; }
    void SOpt_SymbolCnt();
    void OnePerReel(int rpos, int spos, bool strip, bool multi, const std::string& message);
    // Draws with `draw` until `accept` takes the symbol, at most kRedrawLimit times; false when none came.
    template <class Draw, class Accept>
    [[nodiscard]] static bool DrawUntil(int& s, Draw&& draw, Accept&& accept) {
        for (int k = 0; k < StageKernel::GenOptions::kRedrawLimit; ++k) {
            s = draw();
            if (accept(s)) return true;
        }
        return false;
    }

    StageSceneData& sData;
    // The kernel's reel draw: the urns, the strips and the random sources they draw from.
    StageKernel::ReelDraw draw_;
    GenRandom& rnd_ = draw_.rnd;
    engine::SysRandom forceRnd_;
    bool listening_ = false;

    ModeSet ns_, fs_;
    Mode mode_ = Mode::None;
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
    std::vector<bool> stripReported_; // reels whose empty strip list was reported

    // The active tables' sources, shared with the hub.
    IntGridRef sdSymbolListFirstNS_, sdSymbolListFirstFS_, sdSymbolListSecondNS_, sdSymbolListSecondFS_;
    IntRowRef sdDivFirstNS_, sdDivFirstFS_, sdDivSecondNS_, sdDivSecondFS_;
    IntGridRef pSymbolListFirst_;
    // The draw's bound tables and live urns, under the generator's names.
    IntRowRef& pGenDivFirst_ = draw_.pGenDivFirst;
    IntGridRef& pGenSymbolListFirst_ = draw_.pGenSymbolListFirst;

private:
    void BindMode(const ModeSet& s, const std::vector<IntArray2D>& firstSymbolCnt, const IntRowRef& divFirst,
                  const IntRowRef& divSecond, const IntGridRef& symbolListSecond, const IntGridRef& symbolListFirst,
                  const IntGridRef& genTable);
    void SwitchTo(Mode m);
    void CheckStripList(int reel);
};

} // namespace Tarvo::StageScene::Play
