#pragma once
// The all-ways scoring of both stage engines: a symbol wins when it stands anywhere on the first reel and
// on each following reel in a row; every combination of one matching cell per reel is a way. A run led
// by wilds adopts each other symbol it meets. Pays are kept per symbol, each win with a record of its
// matching rows on every reel.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage_kernel/HitSymbols.h"
#include "stage_kernel/PayTable.h"

namespace Tarvo::StageKernel {

// What an all-ways scoring writes, into the caller's buffers: each symbol's pay in multiples of the bet
// per line (one entry per symbol, 0 where it won nothing), and the records of the wins found, in the order
// found (the scorer's own records, valid until the next scoring).
struct WaysHits {
    using Grid = std::vector<std::vector<int>>;
    std::vector<int>& payList;
    std::vector<const Grid*>& hitList;
};

class WaysScorer {
public:
    using Grid = std::vector<std::vector<int>>;

    // Where the two engines' all-ways rules part.
    struct Options {
        // A run starts with the first pay group of the symbol on the first reel, and a cell matches the
        // run's symbol through a shared pay group too (otherwise by its own id or a wild only).
        bool byGroups = true;
        // The ways are counted over every reel of the run (otherwise over all but its last).
        bool waysOverLastReel = true;
    };

    // One record of `reels` reels per symbol of `symbols`. Borrows `symbols` for as long as it scores;
    // keeps its own copy of `pay`, which the walk reads at every cell.
    void Build(int reels, const HitSymbols& symbols, const PayTable& pay, Options options);

    // Scores the grid slots[reel][row] into `hits` (every pay entry rewritten, the list refilled).
    void Score(const Grid& slots, const WaysHits& hits);
    // Walks `symbolId` alone from the first reel, once per row of that reel, adding its wins to `hits`;
    // the symbols walked before are not walked again.
    void ScoreSymbol(const Grid& slots, int symbolId, const WaysHits& hits);

    // From the right: lists in `resultlist` the rows of the last reel that hold `symbol` and, when there
    // are any, gives the symbol its pay for every reel in `payList`.
    void CheckReverse(const Grid& slots, int symbol, Grid& resultlist, std::vector<int>& payList) const;

    [[nodiscard]] std::size_t RecordCount() const { return hitListPool_.size(); }

private:
    void Walk(int x, int r, Grid& rec, const Grid& slots, const WaysHits& hits);
    void Finish(int x, int n, Grid& rec, const WaysHits& hits);
    [[nodiscard]] bool Walked(int id) const {
        return static_cast<unsigned>(id) < walked_.size() && walked_[static_cast<std::size_t>(id)] != 0;
    }
    void MarkWalked(int id) {
        if (static_cast<unsigned>(id) < walked_.size()) walked_[static_cast<std::size_t>(id)] = 1;
    }
    // Whether a run of `x` (led by the wild `lead`, or by `x` itself) takes the cell.
    [[nodiscard]] bool Takes(int cell, int x, int lead) const {
        return cell == x || (options_.byGroups && pay_.Matches(cell, lead)) || pay_.IsWild(cell);
    }

    const HitSymbols* symbols_ = nullptr;
    PayTable pay_;
    Options options_;
    std::vector<Grid> hitListPool_; // per symbol id, per reel, rows
    std::vector<std::uint8_t> walked_;
    int reels_ = 0;
};

} // namespace Tarvo::StageKernel
