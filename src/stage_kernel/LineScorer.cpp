/*
 * Scores paylines from the first reel on and records each line's pay and the last reel it covers.
 * Build prepares the tree, the row pairs and the lookup tables; Score then takes either TracePairs
 * or TraceTree, and both settle a stopped line by the rules in StopOutcome. Total relies on the
 * mask of paying lines that TracePairs leaves behind, while the jackpot's Mark walks the same tree
 * for one symbol. Scoring writes to members such as wildpay_, columns_ and fullLength_, so one
 * scorer can't run two scorings at once.
 */
#include "stage_kernel/LineScorer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/util/UtilNumber.h"
#include "stage_kernel/Scoring.h"

namespace Tarvo::StageKernel {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

// The order matters: BuildFirstTwo and BuildStops size their tables by stepIds_ and read steps_,
// so BuildSteps must come before them. The tables hold finished pays, so a later change to the
// symbols or the pay table needs a new Build.
void LineScorer::Build(std::vector<std::vector<int>> lines, int reels, const HitSymbols& symbols, const PayTable& pay,
                       Options options) {
    symbols_ = &symbols;
    pay_ = &pay;
    options_ = options;
    reels_ = reels;
    lines_ = std::move(lines);
    BuildNormalTree();
    BuildPairs();
    BuildSteps();
    BuildFirstTwo();
    BuildStops();
}

void LineScorer::BuildStops() {
    // A few kilobytes for the rules of a stage; past 32 ids the walk works them out as it goes.
    constexpr unsigned kMostIds = 32;
    // StopOutcome reads wildpay_, so the member is switched for each of the two tables and put
    // back at the end.
    const bool kept = wildpay_;
    const unsigned ids = stepIds_;
    const auto reels = static_cast<unsigned>(std::max(reels_, 0));
    for (int wild = 0; wild < 2; ++wild) {
        auto& table = stops_[wild];
        table.clear();
        // A table left empty tells TracePairs to hand its running lines to RunOnFrom.
        if (ids > kMostIds || reels == 0) continue;
        wildpay_ = wild != 0;
        table.assign(static_cast<std::size_t>(reels) * ids * ids, Outcome{});
        for (unsigned r = 0; r < reels; ++r)
            for (unsigned x = 0; x < ids; ++x)
                for (unsigned c = 0; c < ids; ++c) {
                    const int step = StepAt(static_cast<int>(x), static_cast<int>(c));
                    // Only stops are stored. Calling StopOutcome with a step of 0 or more would
                    // also set fullLength_, which belongs to a real scoring. With 12 ids, reel 2,
                    // running symbol 3 and cell 4 land at (2 * 12 + 3) * 12 + 4 = 328.
                    if (step < 0)
                        table[(r * ids + x) * ids + c] = StopOutcome(static_cast<int>(r), static_cast<int>(x),
                                                                     static_cast<int>(c), step);
                }
    }
    wildpay_ = kept;
}

// The first cell is stepped against itself, because a line starts with its own first symbol
// running; a stop there never looks at the second cell. A mismatch on reel 1 covers up to reel 0,
// so if it also pays 0 it equals the zeros TracePairs has already filled in and needs no record.
LineScorer::FirstTwo LineScorer::FirstTwoOf(int lead, int cell) {
    const int step = StepAt(lead, lead);
    if (step < 0) {
        const Outcome o = StopOutcome(0, lead, lead, step);
        return {step, o.pay, o.last, o.pay != 0 || o.last != 0};
    }
    const int next = StepAt(step, cell);
    if (next >= 0) return {next, 0, 0, true};
    const Outcome o = StopOutcome(1, step, cell, next);
    return {next, o.pay, o.last, o.pay != 0 || o.last != 0};
}

void LineScorer::BuildFirstTwo() {
    const bool kept = wildpay_;
    for (int wild = 0; wild < 2; ++wild) {
        wildpay_ = wild != 0;
        auto& table = firstTwo_[wild];
        table.assign(static_cast<std::size_t>(stepIds_) * stepIds_, FirstTwo{});
        for (unsigned lead = 0; lead < stepIds_; ++lead)
            for (unsigned cell = 0; cell < stepIds_; ++cell)
                table[lead * stepIds_ + cell] = FirstTwoOf(static_cast<int>(lead), static_cast<int>(cell));
    }
    wildpay_ = kept;
}

void LineScorer::BuildPairs() {
    pairs_.clear();
    // A mask has 64 bits, one per line, and a pair needs two reels. Leaving pairs_ empty sends
    // Score to the tree.
    if (reels_ < 2 || lines_.size() > 64) return;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        if (lines_[l].empty()) continue;
        const int row0 = lines_[l][0], row1 = lines_[l][1];
        auto it = std::find_if(pairs_.begin(), pairs_.end(),
                               [&](const LinePair& p) { return p.row0 == row0 && p.row1 == row1; });
        if (it == pairs_.end()) it = pairs_.insert(pairs_.end(), LinePair{row0, row1, 0});
        // Lines with rows {1, 1, 0}, {0, 0, 0} and {1, 1, 2} give two pairs: (1, 1) with mask 101
        // in binary and (0, 0) with mask 010.
        it->lines |= std::uint64_t{1} << l;
    }
}

// The wild lead is settled first, so that the tests below see the symbol the line will run on. If
// 5 has a pay row and is not special, a wild followed by 5 runs on as 5, and 5 followed by a
// non-special wild stays 5. A special cell stops the line even when it equals the running symbol.
int LineScorer::StepOf(int running, int cell) const {
    int x = running;
    if (IsWild(running)) {
        if (!HasPayRow(cell)) return kWildStop;
        x = cell; // a wild lead takes the first symbol after it
    }
    if (IsSpecial(cell)) return kSpecialStop;
    if (!Matches(cell, x) && !IsWild(cell)) return kMismatch;
    return x;
}

void LineScorer::BuildSteps() {
    const HitSymbols& sym = *symbols_;
    // A role id below 0 is no symbol: it widens the table by nothing.
    const auto past = [](int id) { return static_cast<unsigned>(std::max(id, -1) + 1); };
    // The table must reach past the highest id in use: an id of 11 needs 12 rows and columns. Ids
    // beyond it still work, since StepAt falls back to StepOf.
    stepIds_ = static_cast<unsigned>(std::max(sym.CheckIdList.size(), static_cast<std::size_t>(pay_->PayRowCount())));
    for (int id : sym.WildID) stepIds_ = std::max(stepIds_, past(id));
    for (int id : sym.JackpotID) stepIds_ = std::max(stepIds_, past(id));
    stepIds_ = std::max({stepIds_, past(sym.BonusID), past(sym.ScatterID)});
    steps_.assign(static_cast<std::size_t>(stepIds_) * stepIds_, 0);
    for (unsigned x = 0; x < stepIds_; ++x)
        for (unsigned c = 0; c < stepIds_; ++c)
            steps_[x * stepIds_ + c] = StepOf(static_cast<int>(x), static_cast<int>(c));
}

void LineScorer::BuildNormalTree() {
    const std::size_t count = lines_.size();

    // Built as a linked tree first (children in creation order), then laid out so that every node's
    // children and lines are contiguous.
    struct Temp {
        int reel, row;
        std::vector<int> children, lines;
    };
    std::vector<Temp> temp{{-1, -1, {}, {}}};
    for (std::size_t l = 0; l < count; ++l) {
        if (lines_[l].empty()) continue;
        int cur = 0;
        for (int r = 0; r < reels_; ++r) {
            // A line that is not empty must give a row for each reel, as nothing here checks its
            // length.
            const int row = lines_[l][U(r)];
            int next = -1;
            for (int c : temp[U(cur)].children)
                if (temp[U(c)].row == row) next = c;
            if (next < 0) {
                next = static_cast<int>(temp.size());
                // Growing temp can move its nodes, so they are reached by index and no reference
                // is kept across this call.
                temp.push_back({r, row, {}, {}});
                temp[U(cur)].children.push_back(next);
            }
            temp[U(next)].lines.push_back(static_cast<int>(l));
            cur = next;
        }
    }
    nodes_.assign(temp.size(), HitNode{});
    lineIndex_.clear();
    std::vector<int> order{0}; // temp index at each flat position, breadth first
    // The list grows while it is walked, so the loop goes by index. A node's place in order is
    // also its place in nodes_, which lets the child range be read off the list's size before and
    // after the insert: a root with two children gets 1 to 3, the end excluded.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Temp& t = temp[U(order[i])];
        HitNode& n = nodes_[i];
        n.reelID = t.reel;
        n.slotID = t.row;
        n.lineBegin = static_cast<int>(lineIndex_.size());
        lineIndex_.insert(lineIndex_.end(), t.lines.begin(), t.lines.end());
        n.lineEnd = static_cast<int>(lineIndex_.size());
        n.childBegin = static_cast<int>(order.size());
        order.insert(order.end(), t.children.begin(), t.children.end());
        n.childEnd = static_cast<int>(order.size());
    }
    // A node has one parent and is pushed at most once per walk, so the work list can't outgrow
    // the number of nodes.
    stackNode_.assign(nodes_.size() + 1, 0);
    stackRunning_.assign(nodes_.size() + 1, 0);
    columns_.assign(U(std::max(reels_, 0)), nullptr);
    unlisted_.clear();
    for (std::size_t l = 0; l < count; ++l)
        if (lines_[l].empty()) unlisted_.push_back(static_cast<int>(l));
}

std::vector<int> LineScorer::LinesOf(const HitNode& n) const {
    return {lineIndex_.begin() + n.lineBegin, lineIndex_.begin() + n.lineEnd};
}

// Both switches are reset before any tracing: fullLength_ is only ever raised by StopOutcome, and
// payingKnown_ must stay false after a tree scoring so that Total doesn't use an older mask.
bool LineScorer::Score(const Grid& slots, bool wildpay, const LineHits& hits) {
    wildpay_ = wildpay;
    fullLength_ = false;
    payingKnown_ = false;
    // Every line in the tree gets exactly one record from the node where its path stops, so only the
    // lines kept out of it need clearing.
    for (int l : unlisted_) {
        hits.payList[U(l)] = 0;
        hits.hitAmountList[U(l)] = 0;
    }
    if (static_cast<int>(slots.size()) >= reels_ && !nodes_.empty()) {
        // These pointers reach into the caller's grid and hold only for this call. Rows are not
        // checked against a column's length, so each row named by a line must exist in the grid.
        for (int r = 0; r < reels_; ++r) columns_[U(r)] = slots[U(r)].data();
        if (ScoresByPairs()) TracePairs(hits);
        else TraceTree(hits);
    } else {
        std::fill(hits.payList.begin(), hits.payList.end(), 0);
        std::fill(hits.hitAmountList.begin(), hits.hitAmountList.end(), 0);
    }
    return fullLength_;
}

// Called with r equal to reels_, the loop is skipped and the line is settled as matched on every
// reel, which is also where fullLength_ gets raised.
LineScorer::Outcome LineScorer::RunOnFrom(const int* rows, int r, int running) {
    for (; r < reels_; ++r) {
        const int here = columns_[U(r)][U(rows[r])];
        const int next = StepAt(running, here);
        if (next < 0) return StopOutcome(r, running, here, next);
        running = next;
    }
    return StopOutcome(reels_ - 1, running, running, running);
}

void LineScorer::TracePairs(const LineHits& hits) {
    // Nothing paid and no reel reached is what most lines record: set for all, then only the rest.
    std::fill(hits.payList.begin(), hits.payList.end(), 0);
    std::fill(hits.hitAmountList.begin(), hits.hitAmountList.end(), 0);
    // Most pairs stop on the first two reels with nothing more to record; the others are kept for a
    // second loop, so that this one holds its few values in registers.
    struct Later {
        std::uint64_t lines;
        FirstTwo f;
    };
    // Pairs come from at most 64 lines, so there can't be more than 64 of them.
    Later later[64];
    int count = 0;
    const int* first = columns_[0];
    const int* second = columns_[1];
    const unsigned ids = stepIds_;
    const FirstTwo* table = firstTwo_[wildpay_ ? 1 : 0].data();
    for (const LinePair& p : pairs_) {
        const auto lead = static_cast<unsigned>(first[U(p.row0)]);
        const auto cell = static_cast<unsigned>(second[U(p.row1)]);
        // As unsigned values negative ids become very large, so one comparison keeps both negative
        // and too high ids out of the table.
        if (std::max(lead, cell) < ids) {
            const FirstTwo& f = table[lead * ids + cell];
            if (f.recorded) later[count++] = {p.lines, f};
        } else {
            const FirstTwo f = FirstTwoOf(static_cast<int>(lead), static_cast<int>(cell));
            if (f.recorded) later[count++] = {p.lines, f};
        }
    }
    int* payList = hits.payList.data();
    int* hitAmountList = hits.hitAmountList.data();
    std::uint64_t paying = 0;
    const auto& stopTable = stops_[wildpay_ ? 1 : 0];
    const Outcome* stops = stopTable.empty() ? nullptr : stopTable.data();
    const int* steps = steps_.data();
    const int* const* columns = columns_.data();
    const std::vector<int>* lines = lines_.data();
    const int reels = reels_;
    for (int i = 0; i < count; ++i) {
        const Later& p = later[i];
        if (p.f.run < 0) {
            if (p.f.pay != 0) paying |= p.lines;
            for (std::uint64_t m = p.lines; m; m &= m - 1) {
                const auto l = static_cast<std::size_t>(std::countr_zero(m));
                payList[l] = p.f.pay;
                hitAmountList[l] = p.f.last;
            }
            continue;
        }
        // These lines run on past the second reel, each on its own rows; a cell or a running symbol the
        // tables do not hold, and a line matched on every reel, are left to RunOnFrom.
        for (std::uint64_t m = p.lines; m; m &= m - 1) {
            const auto l = static_cast<std::size_t>(std::countr_zero(m));
            const int* rows = lines[l].data();
            int running = p.f.run;
            Outcome end{};
            bool stopped = false;
            // Reels 0 and 1 are already in p.f.run. On a two-reel stage the loop does nothing and
            // RunOnFrom settles the full match.
            int r = 2;
            for (; r < reels; ++r) {
                const int here = columns[r][U(rows[r])];
                if (!stops || static_cast<unsigned>(running) >= ids || static_cast<unsigned>(here) >= ids) break;
                const std::size_t at = static_cast<std::size_t>(running) * ids + static_cast<std::size_t>(here);
                const int next = steps[at];
                if (next < 0) {
                    // The same place as (r * ids + running) * ids + here, the order in which
                    // BuildStops filled the table.
                    end = stops[static_cast<std::size_t>(r) * ids * ids + at];
                    stopped = true;
                    break;
                }
                running = next;
            }
            if (!stopped) end = RunOnFrom(rows, r, running);
            if (end.pay != 0) paying |= std::uint64_t{1} << l;
            payList[l] = end.pay;
            hitAmountList[l] = end.last;
        }
    }
    paying_ = paying;
    payingKnown_ = true;
}

int LineScorer::Total(const std::vector<int>& payList, float betPerLine) const {
    // An infinite or NaN bet times a pay of 0 is NaN, so leaving out the zero entries would change
    // the sum; LineTotal gets the whole list then. It also does when the last scoring left no
    // mask.
    if (!payingKnown_ || !std::isfinite(betPerLine) || payList.size() > 64) return LineTotal(payList, betPerLine);
    // The lines that pay, in line order: the sum LineTotal makes over the entries that are not 0.
    float total = 0;
    // Float sums depend on the order of adding, so the bits are taken from the lowest line up.
    // Pays of 5 and 20 at 0.5 per line add up to 12.5 before the conversion.
    for (std::uint64_t m = paying_; m; m &= m - 1)
        total += betPerLine * static_cast<float>(payList[static_cast<std::size_t>(std::countr_zero(m))]);
    return Lib::UtilNumber::TruncToInt(total);
}

void LineScorer::TraceTree(const LineHits& hits) {
    // Depth first with a work list: a node is visited only while its prefix matches.
    int* nodeStack = stackNode_.data();
    int* runStack = stackRunning_.data();
    int top = 0;
    const HitNode& root = nodes_[0];
    // Each first-reel node starts with its own cell as the running symbol, so reel 0 is stepped
    // against itself just as in FirstTwoOf.
    for (int c = root.childBegin; c < root.childEnd; ++c) {
        nodeStack[top] = c;
        runStack[top++] = columns_[0][U(nodes_[U(c)].slotID)];
    }
    while (top > 0) {
        --top;
        const HitNode& n = nodes_[U(nodeStack[top])];
        // Copied out because the first child pushed below reuses this slot.
        const int running = runStack[top];
        const int cell = columns_[U(n.reelID)][U(n.slotID)];
        const int step = StepAt(running, cell);
        // A line goes deeper only while it matches and reels are left. Otherwise this node settles
        // all its lines at once and its children are never visited, which gives each line a single
        // record.
        if (step >= 0 && n.childBegin != n.childEnd) {
            for (int c = n.childBegin; c < n.childEnd; ++c) {
                nodeStack[top] = c;
                runStack[top++] = step;
            }
            continue;
        }
        Stop(n, running, cell, step, hits);
    }
}

// Turns a step into what the line records. Where a line breaks on reel r, reels 0 to r - 1 have
// matched, so a mismatch on reel 3 asks the pay table for 3 and covers up to reel 2. If the
// running symbol is still a wild, the cell that broke the line names the symbol to pay.
LineScorer::Outcome LineScorer::StopOutcome(int r, int running, int cell, int step) {
    switch (step) {
    case kWildStop:
        // The wild itself is paid here, since the cell after it has no pay row to run on. On reel
        // 0 the last reel comes out as -1.
        if (wildpay_) return {Pay(running, r), r - 1};
        return {0, 0}; // without wild pay the lines keep 0
    case kSpecialStop: {
        // A special cell asks for one less than a mismatch would: on reel 3 both the pay length
        // and the last reel are 2. On reel 0 the value is held at 0.
        const int m = r == 0 ? 0 : r - 1;
        return {Pay(IsWild(running) ? cell : running, m), m};
    }
    case kMismatch: return {Pay(IsWild(running) ? cell : running, r), r - 1};
    // The reel and the cell play no part here. Besides the result, this case raises fullLength_,
    // so it must be reached only for a line that has passed the last reel.
    default: {
        // The line matched on every reel.
        const int pay = Pay(step, reels_);
        if (pay > 0 || options_.fullLengthWithoutPay) fullLength_ = true;
        return {pay, reels_ - 1};
    }
    }
}

void LineScorer::Stop(const HitNode& n, int running, int cell, int step, const LineHits& hits) {
    const Outcome o = StopOutcome(n.reelID, running, cell, step);
    for (int i = n.lineBegin; i < n.lineEnd; ++i) {
        const auto l = U(lineIndex_[U(i)]);
        hits.payList[l] = o.pay;
        hits.hitAmountList[l] = o.last;
    }
}

// The results are grown before the early return, so the caller can index every reel even when the
// grid is too short to trace.
void LineScorer::Mark(const Grid& slots, int symbolid, Grid& results) const {
    if (results.size() < U(std::max(reels_, 0))) results.resize(U(reels_));
    if (static_cast<int>(slots.size()) < reels_ || nodes_.empty()) return;
    const HitNode& root = nodes_[0];
    for (int c = root.childBegin; c < root.childEnd; ++c) TraceJackpot(c, symbolid, slots, results);
}

// Matches alone decides whether the run goes on; there is no separate test for wild cells as in
// StepOf. A break on reel 3 marks reels 0 to 2 with markShortBy 0, and only 0 and 1 with
// markShortBy 1.
void LineScorer::TraceJackpot(int node, int symbolid, const Grid& slots, Grid& results) const {
    const HitNode& n = nodes_[U(node)];
    if (!Matches(slots[U(n.reelID)][U(n.slotID)], symbolid)) {
        Mark(n, n.reelID - options_.markShortBy, results);
        return;
    }
    if (n.childBegin == n.childEnd) {
        Mark(n, reels_ - options_.markShortBy, results);
        return;
    }
    for (int c = n.childBegin; c < n.childEnd; ++c) TraceJackpot(c, symbolid, slots, results);
}

void LineScorer::Mark(const HitNode& n, int reels, Grid& results) const {
    if (n.lineBegin == n.lineEnd) return;
    // The node's lines share their rows up to it, so its first line stands for all.
    const auto& rows = lines_[U(lineIndex_[U(n.lineBegin)])];
    // A count of 0 or less marks nothing, as after a break on reel 0. The count must not pass the
    // number of reels, so markShortBy can't be negative.
    for (int k = 0; k < reels; ++k) {
        auto& list = results[U(k)];
        if (std::find(list.begin(), list.end(), rows[U(k)]) == list.end()) list.push_back(rows[U(k)]);
    }
}

} // namespace Tarvo::StageKernel
