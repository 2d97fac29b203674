#pragma once
// The payline scoring of both stage engines: every payline is scored from the first reel towards the
// last, with wild substitution, into each line's pay and the last reel its win reaches. The paylines are
// held in a prefix tree built once: lines that run through the same cells on their first reels share
// those nodes, so a shared prefix is examined once per scoring.
// Up to 64 lines on two reels or more are scored by their cells on the first two reels instead: most
// lines stop there, and all the lines of one pair of cells stop together, set in one go; only the lines
// that run on are walked further, one by one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage_kernel/HitSymbols.h"
#include "stage_kernel/PayTable.h"

namespace Tarvo::StageKernel {

// One node of the payline tree: a cell (reel, row) reached by the lines listed. The root has no cell;
// every leaf is on the last reel. Children and lines are ranges of the scorer's flat arrays.
struct HitNode {
    int reelID = -1;
    int slotID = -1;
    int childBegin = 0, childEnd = 0;
    int lineBegin = 0, lineEnd = 0;
};

// What a payline scoring writes, into the caller's buffers of one entry per line: each line's pay in
// multiples of the bet per line, and the last reel (from 0) that its result covers.
struct LineHits {
    std::vector<int>& payList;
    std::vector<int>& hitAmountList;
};

class LineScorer {
public:
    using Grid = std::vector<std::vector<int>>;

    // Where the two engines' payline rules part.
    struct Options {
        // A line matched on every reel counts as a full-length win even when that pays nothing.
        bool fullLengthWithoutPay = false;
        // The jackpot's line marking leaves this many reels of the symbol's run unmarked.
        int markShortBy = 0;
    };

    // `lines`: per payline, its row on each of the `reels` reels; an empty list keeps that line out of
    // the tree, so it never pays. Borrows `symbols` and `pay` for as long as it scores.
    void Build(std::vector<std::vector<int>> lines, int reels, const HitSymbols& symbols, const PayTable& pay,
               Options options);

    // Scores the grid slots[reel][row] into `hits` (one entry per line, every entry rewritten); true when
    // some line is a full-length win. A grid with fewer reels than the lines pays nothing.
    [[nodiscard]] bool Score(const Grid& slots, bool wildpay, const LineHits& hits);
    // The coins of the pay list the last Score wrote (`payList`, unchanged since), as LineTotal counts them.
    [[nodiscard]] int Total(const std::vector<int>& payList, float betPerLine) const;
    // The jackpot's line trace: adds to `results` (one row list per reel, grown to the reels) the cells
    // of the lines on which `symbolid` runs from the first reel, each row once; clears nothing.
    void Mark(const Grid& slots, int symbolid, Grid& results) const;

    [[nodiscard]] const std::vector<std::vector<int>>& lines() const { return lines_; }
    [[nodiscard]] const std::vector<HitNode>& nodes() const { return nodes_; }
    // The paylines through a node, in line order.
    [[nodiscard]] std::vector<int> LinesOf(const HitNode& n) const;
    // Off: every scoring walks the tree, as lines past 64 or a single reel always do.
    void UsePairs(bool on) { usePairs_ = on; }
    [[nodiscard]] bool ScoresByPairs() const { return usePairs_ && !pairs_.empty(); }

private:
    void BuildNormalTree();
    void BuildPairs();
    void TraceTree(const LineHits& hits);
    void TracePairs(const LineHits& hits);
    // What a line stopping on reel `r` (or, with step >= 0, matching on every reel) records.
    struct Outcome {
        int pay, last;
    };
    [[nodiscard]] Outcome StopOutcome(int r, int running, int cell, int step);
    // The outcome of a line on `rows` running with `running` up to reel r, walked from reel r on.
    [[nodiscard]] Outcome RunOnFrom(const int* rows, int r, int running);
    // StopOutcome of every stop (step < 0) of a running symbol and a cell the rules know, by reel: by
    // wild pay, then (reel * stepIds_ + running) * stepIds_ + cell. Empty where the rules know too many ids.
    void BuildStops();
    void Stop(const HitNode& n, int running, int cell, int step, const LineHits& hits);
    void TraceJackpot(int node, int symbolid, const Grid& slots, Grid& results) const;
    void Mark(const HitNode& n, int reels, Grid& results) const;

    // What a cell does to a line whose running symbol is known: the running symbol after it (>= 0), or
    // how the line stops there. Built for every pair of ids the rules know.
    enum Step : int { kWildStop = -1, kSpecialStop = -2, kMismatch = -3 };
    void BuildSteps();
    [[nodiscard]] int StepOf(int running, int cell) const;
    [[nodiscard]] int StepAt(int running, int cell) const {
        return static_cast<unsigned>(running) < stepIds_ && static_cast<unsigned>(cell) < stepIds_
                   ? steps_[static_cast<std::size_t>(running) * stepIds_ + static_cast<std::size_t>(cell)]
                   : StepOf(running, cell);
    }
    // What the cells of the first two reels make of a line: the running symbol after them (>= 0), or
    // that it stopped there (< 0) with what it records. Built for every pair of ids the rules know,
    // with and without wild pay.
    struct FirstTwo {
        int run, pay, last;
        bool recorded; // the line runs on, or records something other than 0 and 0
    };
    [[nodiscard]] FirstTwo FirstTwoOf(int lead, int cell);
    void BuildFirstTwo();
    // The lines through one pair of rows on the first two reels, as a mask of line numbers.
    struct LinePair {
        int row0, row1;
        std::uint64_t lines;
    };

    [[nodiscard]] bool IsWild(int id) const { return pay_->IsWild(id); }
    [[nodiscard]] bool IsSpecial(int id) const { return pay_->IsSpecial(id); }
    [[nodiscard]] bool Matches(int a, int b) const { return pay_->Matches(a, b); }
    [[nodiscard]] int Pay(int id, int k) const { return pay_->Pay(id, k); }
    [[nodiscard]] bool HasPayRow(int id) const { return pay_->HasPayRow(id); }

    const HitSymbols* symbols_ = nullptr;
    const PayTable* pay_ = nullptr;
    Options options_;
    std::vector<int> steps_;
    std::vector<int> stackNode_, stackRunning_; // the walk's work list, as long as the tree
    std::vector<int> unlisted_;                 // lines kept out of the tree: they stay at 0
    std::vector<const int*> columns_;
    unsigned stepIds_ = 0;
    std::vector<std::vector<int>> lines_; // per payline, the row on each reel
    std::vector<HitNode> nodes_;          // nodes_[0] is the root
    std::vector<LinePair> pairs_;         // empty: the tree scores
    std::vector<FirstTwo> firstTwo_[2];   // by wild pay, then lead * stepIds_ + second cell
    std::vector<Outcome> stops_[2];
    // The lines the last scoring by pairs paid, as a mask of line numbers; unknown after the tree's.
    std::uint64_t paying_ = 0;
    bool payingKnown_ = false;
    bool usePairs_ = true;
    std::vector<int> lineIndex_;
    bool wildpay_ = false;
    bool fullLength_ = false;
    int reels_ = 0;
};

} // namespace Tarvo::StageKernel
