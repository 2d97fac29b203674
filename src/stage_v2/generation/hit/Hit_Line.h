#pragma once
// The evaluator of payline stages: every payline is scored from the first reel towards the last, with
// wild substitution. The paylines are held in a prefix tree built once at Init: lines that run through
// the same cells on their first reels share those nodes, so a shared prefix is examined once per
// scoring. It is also the only evaluator that answers the jackpot's line trace.
// Up to 64 lines on two reels or more are scored by their cells on the first two reels instead: most
// lines stop there, and all the lines of one pair of cells stop together, set in one go; only the lines
// that run on are walked further, one by one.

#include <cstdint>
#include <vector>

#include "stage_v2/generation/hit/HitBase.h"

namespace Tarvo::StageScene_v2::Play {

// One node of the payline tree: a cell (reel, row) reached by the lines listed. The root has no cell;
// every leaf is on the last reel. Children and lines are ranges of the evaluator's flat arrays.
struct HitNode {
    int reelID = -1;
    int slotID = -1;
    int childBegin = 0, childEnd = 0;
    int lineBegin = 0, lineEnd = 0;
};

class Hit_Line : public HitBase {
public:
    // Listens to the bus at once.
    explicit Hit_Line(StageSceneData& sd);

    void Init() override;
    void Trace(const Grid& slots) override;
    void Trace(const Grid& slots, int symbolid, Grid& results) override;
    // Scores the grid again and lists in `result`, for each position p of the highlighted lines, the
    // rows of payline p below the run length of the highlighted line at p.
    void Trace(Grid& result, const Grid& slots, int symbolId) override;
    using HitBase::Trace;
    [[nodiscard]] const std::vector<int>& checkIds() const { return checkIds_; }

    [[nodiscard]] bool Is5ofKind() const { return is5ofKind_; }
    [[nodiscard]] const std::vector<int>& hitAmountList() const { return hitAmountList_; }
    [[nodiscard]] const std::vector<int>& lastHitAmountList() const { return lastHitAmountList_; }
    [[nodiscard]] const std::vector<HitNode>& nodes() const { return nodes_; }
    // The paylines through a node, in line order.
    [[nodiscard]] std::vector<int> LinesOf(const HitNode& n) const;
    [[nodiscard]] int HitCount() const { return static_cast<int>(hitCount_); }
    // The hub's list of the winning lines on screen.
    [[nodiscard]] const std::vector<int>& HitLineIndex() const override;
    // All wins (`isall`), or the next queued win, which becomes the one in play; nothing calls it: the
    // presentation turns the hub's queues itself.
    const Grid* GetHighlightPlaySlot(bool isall);
    // The spin-start copy is made by EvHt_SaveResult; nothing more to keep.
    void SaveHighlightData() {}
    [[nodiscard]] const std::vector<Grid>& oldHitListPool() const { return oldHitListPool_; }
    // Off: every scoring walks the tree, as lines past 64 or a single reel always do; for the tests and
    // the bench that hold the two ways side by side.
    void UsePairs(bool on) { usePairs_ = on; }
    [[nodiscard]] bool ScoresByPairs() const { return usePairs_ && !pairs_.empty(); }

protected:
    void OnTrace() override;
    void OnSaveResult() override;

private:
    void BuildNormalTree();
    void BuildPairs();
    void TraceTree();
    void TracePairs();
    // What a line stopping on reel `r` (or, with step >= 0, matching on every reel) records.
    struct Outcome {
        int pay, last;
    };
    [[nodiscard]] Outcome StopOutcome(int r, int running, int cell, int step);
    void Stop(const HitNode& n, int running, int cell, int step);
    void TraceJackpot(int node, int symbolid, const Grid& slots, Grid& results);
    void Mark(const HitNode& n, int reels, Grid& results) const;

    // What a cell does to a line whose running symbol is known: the running symbol after it (>= 0), or
    // how the line stops there. Built at Init for every pair of ids the rules know.
    enum Step : int { kWildStop = -1, kSpecialStop = -2, kMismatch = -3 };
    void BuildSteps();
    [[nodiscard]] int StepOf(int running, int cell) const;
    [[nodiscard]] int StepAt(int running, int cell) const {
        return static_cast<unsigned>(running) < stepIds_ && static_cast<unsigned>(cell) < stepIds_
                   ? steps_[static_cast<std::size_t>(running) * stepIds_ + static_cast<std::size_t>(cell)]
                   : StepOf(running, cell);
    }
    // What the cells of the first two reels make of a line: the running symbol after them (>= 0), or
    // that it stopped there (< 0) with what it records. Built at Init for every pair of ids the rules
    // know, with and without wild pay.
    struct FirstTwo {
        int run, pay, last;
    };
    [[nodiscard]] FirstTwo FirstTwoOf(int lead, int cell);
    void BuildFirstTwo();
    // The lines through one pair of rows on the first two reels, as a mask of line numbers.
    struct LinePair {
        int row0, row1;
        std::uint64_t lines;
    };

    std::vector<int> checkIds_;
    std::vector<int> steps_;
    std::vector<int> stackNode_, stackRunning_; // the walk's work list, as long as the tree
    std::vector<int> unlisted_;                 // lines kept out of the tree: they stay at 0
    std::vector<const int*> columns_;
    unsigned stepIds_ = 0;
    std::vector<std::vector<int>> lines_; // per payline, the row on each reel
    std::vector<HitNode> nodes_;          // nodes_[0] is the root
    std::vector<LinePair> pairs_;         // empty: the tree scores
    std::vector<FirstTwo> firstTwo_[2];   // by wild pay, then lead * stepIds_ + second cell
    bool usePairs_ = true;
    std::vector<int> lineIndex_;
    std::vector<int> hitAmountList_, lastHitAmountList_;
    std::vector<Grid> hitListPool_;
    std::vector<Grid> oldHitListPool_; // made like hitListPool_; nothing fills it
    bool wildpay_ = false;
    bool is5ofKind_ = false;
    int reels_ = 0;
    std::size_t hitCount_ = 0;
};

} // namespace Tarvo::StageScene_v2::Play
