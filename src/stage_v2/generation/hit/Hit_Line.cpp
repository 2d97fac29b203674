#include "stage_v2/generation/hit/Hit_Line.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>

#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Hit_Line::Hit_Line(StageSceneData& sd) : HitBase(sd) { Register(); }

void Hit_Line::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = sData.reelCount;
    lines_.clear();
    const auto& visible = sData.jsonRule_Engine.rule.ns.reel.stripSlotCnt;
    for (std::size_t l = 0; l < sData.jsonRule_Line.lineNS.size(); ++l) {
        std::vector<int> rows(U(std::max(reels_, 0)));
        for (int r = 0; r < reels_; ++r) {
            const int row = sData.jsonRule_Line.lineNS[l].Item(r);
            const int height = U(r) < visible.size() ? visible[U(r)] : 0;
            if (row < 0 || row >= height) {
                // Such a line would read outside the grid; it is kept out of the tree and never pays.
                engine::Log::Error("payline " + std::to_string(l) + " row " + std::to_string(row) + " outside reel " +
                                   std::to_string(r));
                rows.clear();
                break;
            }
            rows[U(r)] = row;
        }
        lines_.push_back(std::move(rows));
    }
    BuildNormalTree();
    BuildPairs();
    BuildSteps();
    BuildFirstTwo();
}

Hit_Line::FirstTwo Hit_Line::FirstTwoOf(int lead, int cell) {
    const int step = StepAt(lead, lead);
    if (step < 0) {
        const Outcome o = StopOutcome(0, lead, lead, step);
        return {step, o.pay, o.last};
    }
    const int next = StepAt(step, cell);
    if (next >= 0) return {next, 0, 0};
    const Outcome o = StopOutcome(1, step, cell, next);
    return {next, o.pay, o.last};
}

void Hit_Line::BuildFirstTwo() {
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

void Hit_Line::BuildPairs() {
    pairs_.clear();
    if (reels_ < 2 || lines_.size() > 64) return;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        if (lines_[l].empty()) continue;
        const int row0 = lines_[l][0], row1 = lines_[l][1];
        auto it = std::find_if(pairs_.begin(), pairs_.end(),
                               [&](const LinePair& p) { return p.row0 == row0 && p.row1 == row1; });
        if (it == pairs_.end()) it = pairs_.insert(pairs_.end(), LinePair{row0, row1, 0});
        it->lines |= std::uint64_t{1} << l;
    }
}

int Hit_Line::StepOf(int running, int cell) const {
    int x = running;
    if (IsWild(running)) {
        if (!HasPayRow(cell)) return kWildStop;
        x = cell; // a wild lead takes the first symbol after it
    }
    if (IsSpecial(cell)) return kSpecialStop;
    if (!Matches(cell, x) && !IsWild(cell)) return kMismatch;
    return x;
}

void Hit_Line::BuildSteps() {
    stepIds_ = static_cast<unsigned>(std::max(CheckIdList.size(), static_cast<std::size_t>(PayRowCount())));
    for (int id : WildID) stepIds_ = std::max(stepIds_, static_cast<unsigned>(id + 1));
    for (int id : JackpotID) stepIds_ = std::max(stepIds_, static_cast<unsigned>(id + 1));
    stepIds_ = std::max({stepIds_, static_cast<unsigned>(BonusID + 1), static_cast<unsigned>(ScatterID + 1)});
    steps_.assign(static_cast<std::size_t>(stepIds_) * stepIds_, 0);
    for (unsigned x = 0; x < stepIds_; ++x)
        for (unsigned c = 0; c < stepIds_; ++c)
            steps_[x * stepIds_ + c] = StepOf(static_cast<int>(x), static_cast<int>(c));
}

void Hit_Line::BuildNormalTree() {
    const std::size_t count = lines_.size();
    sData.payList.assign(count, 0);
    sData.payListCurrent.assign(count, 0);
    hitAmountList_.assign(count, 0);
    lastHitAmountList_.assign(count, 0);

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
            const int row = lines_[l][U(r)];
            int next = -1;
            for (int c : temp[U(cur)].children)
                if (temp[U(c)].row == row) next = c;
            if (next < 0) {
                next = static_cast<int>(temp.size());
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
    hitListPool_.assign(count, Grid(U(std::max(reels_, 0))));
    oldHitListPool_.assign(count, Grid(U(std::max(reels_, 0))));
    stackNode_.assign(nodes_.size() + 1, 0);
    stackRunning_.assign(nodes_.size() + 1, 0);
    columns_.assign(U(std::max(reels_, 0)), nullptr);
    unlisted_.clear();
    for (std::size_t l = 0; l < count; ++l)
        if (lines_[l].empty()) unlisted_.push_back(static_cast<int>(l));
}

std::vector<int> Hit_Line::LinesOf(const HitNode& n) const {
    return {lineIndex_.begin() + n.lineBegin, lineIndex_.begin() + n.lineEnd};
}

void Hit_Line::OnTrace() {
    is5ofKind_ = false;
    sData.hitFlag &= ~EnumStageHitState::Es_5ofKind;
    wildpay_ = sData.baseRule && sData.baseRule->symbol.flag.wildPay > 0;
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    if (is5ofKind_) sData.SetHitState(EnumStageHitState::Es_5ofKind);
    CheckFeatures();
    CollectCount();
}

void Hit_Line::Trace(const Grid& slots) {
    // Every line in the tree gets exactly one record from the node where its path stops, so only the
    // lines kept out of it need clearing.
    for (int l : unlisted_) {
        sData.payList[U(l)] = 0;
        hitAmountList_[U(l)] = 0;
    }
    if (static_cast<int>(slots.size()) >= reels_ && !nodes_.empty()) {
        for (int r = 0; r < reels_; ++r) columns_[U(r)] = slots[U(r)].data();
        if (ScoresByPairs()) TracePairs();
        else TraceTree();
    } else {
        std::fill(sData.payList.begin(), sData.payList.end(), 0);
        std::fill(hitAmountList_.begin(), hitAmountList_.end(), 0);
    }
    sData.SetTotalPay(Hit::LineTotal(sData.payList, sData.betPerLine));
}

void Hit_Line::TracePairs() {
    // Nothing paid and no reel reached is what most lines record: set for all, then only the rest.
    std::fill(sData.payList.begin(), sData.payList.end(), 0);
    std::fill(hitAmountList_.begin(), hitAmountList_.end(), 0);
    const int* first = columns_[0];
    const int* second = columns_[1];
    const FirstTwo* table = firstTwo_[wildpay_ ? 1 : 0].data();
    for (const LinePair& p : pairs_) {
        const int lead = first[U(p.row0)];
        const int cell = second[U(p.row1)];
        const FirstTwo f = static_cast<unsigned>(lead) < stepIds_ && static_cast<unsigned>(cell) < stepIds_
                               ? table[U(lead) * stepIds_ + U(cell)]
                               : FirstTwoOf(lead, cell);
        if (f.run < 0) {
            if (f.pay == 0 && f.last == 0) continue;
            for (std::uint64_t m = p.lines; m; m &= m - 1) {
                const auto l = static_cast<std::size_t>(std::countr_zero(m));
                sData.payList[l] = f.pay;
                hitAmountList_[l] = f.last;
            }
            continue;
        }
        // These lines run on past the second reel, each on its own rows.
        for (std::uint64_t m = p.lines; m; m &= m - 1) {
            const auto l = static_cast<std::size_t>(std::countr_zero(m));
            const std::vector<int>& rows = lines_[l];
            int running = f.run;
            Outcome end{};
            int r = 2;
            for (; r < reels_; ++r) {
                const int here = columns_[U(r)][U(rows[U(r)])];
                const int next = StepAt(running, here);
                if (next < 0) {
                    end = StopOutcome(r, running, here, next);
                    break;
                }
                running = next;
            }
            if (r == reels_) end = StopOutcome(reels_ - 1, running, running, running);
            sData.payList[l] = end.pay;
            hitAmountList_[l] = end.last;
        }
    }
}

void Hit_Line::TraceTree() {
    // Depth first with a work list: a node is visited only while its prefix matches.
    int* nodeStack = stackNode_.data();
    int* runStack = stackRunning_.data();
    int top = 0;
    const HitNode& root = nodes_[0];
    for (int c = root.childBegin; c < root.childEnd; ++c) {
        nodeStack[top] = c;
        runStack[top++] = columns_[0][U(nodes_[U(c)].slotID)];
    }
    while (top > 0) {
        --top;
        const HitNode& n = nodes_[U(nodeStack[top])];
        const int running = runStack[top];
        const int cell = columns_[U(n.reelID)][U(n.slotID)];
        const int step = StepAt(running, cell);
        if (step >= 0 && n.childBegin != n.childEnd) {
            for (int c = n.childBegin; c < n.childEnd; ++c) {
                nodeStack[top] = c;
                runStack[top++] = step;
            }
            continue;
        }
        Stop(n, running, cell, step);
    }
}

Hit_Line::Outcome Hit_Line::StopOutcome(int r, int running, int cell, int step) {
    switch (step) {
    case kWildStop:
        if (wildpay_) return {Pay(running, r), r - 1};
        return {0, 0}; // without wild pay the lines keep 0
    case kSpecialStop: {
        const int m = r == 0 ? 0 : r - 1;
        return {Pay(IsWild(running) ? cell : running, m), m};
    }
    case kMismatch: return {Pay(IsWild(running) ? cell : running, r), r - 1};
    default: {
        // The line matched on every reel.
        const int pay = Pay(step, reels_);
        if (pay > 0) is5ofKind_ = true;
        return {pay, reels_ - 1};
    }
    }
}

void Hit_Line::Stop(const HitNode& n, int running, int cell, int step) {
    const Outcome o = StopOutcome(n.reelID, running, cell, step);
    for (int i = n.lineBegin; i < n.lineEnd; ++i) {
        const auto l = U(lineIndex_[U(i)]);
        sData.payList[l] = o.pay;
        hitAmountList_[l] = o.last;
    }
}

void Hit_Line::OnSaveResult() {
    StageSceneData& sd = sData;
    ClearHighlights(reels_);
    std::fill(lastHitAmountList_.begin(), lastHitAmountList_.end(), 0);
    hitCount_ = 0;
    for (std::size_t l = 0; l < sd.payList.size(); ++l) {
        if (sd.payList[l] <= 0) continue;
        Grid& rec = hitListPool_[l];
        for (auto& list : rec) list.clear();
        lastHitAmountList_[l] = hitAmountList_[l];
        const int n = std::min(hitAmountList_[l] + 1, reels_);
        for (int k = 0; k < n; ++k) {
            const int row = lines_[l][U(k)];
            rec[U(k)].push_back(row);
            auto& all = sd.allPlayData[U(k)];
            if (std::find(all.begin(), all.end(), row) == all.end()) all.push_back(row);
        }
        sd.effectQueue.push_back(&rec);
        sd.effectLineQueue.push_back(static_cast<int>(l));
        sd.effectLineAmountData.push_back(n);
        sd.allPlayLineData.push_back(static_cast<int>(l));
        ++hitCount_;
    }
    sd.pLastResultSymbol = sd.pResultSymbol;
    sd.payListCurrent = sd.payList;
    CopyFeatureResults(true);
}

const std::vector<int>& Hit_Line::HitLineIndex() const { return sData.allPlayLineData; }

const Hit_Line::Grid* Hit_Line::GetHighlightPlaySlot(bool isall) {
    if (isall) return &sData.allPlayData;
    return RotateHighlight(true);
}

void Hit_Line::Trace(Grid& result, const Grid& slots, int symbolId) {
    StageSceneData& sd = sData;
    std::fill(sd.payList.begin(), sd.payList.end(), 0);
    if (static_cast<unsigned>(symbolId) < CheckIdList.size()) checkIds_ = CheckIdList[U(symbolId)];
    else checkIds_.clear();
    Trace(slots);
    if (result.size() < U(reels_)) result.resize(U(reels_));
    for (auto& list : result) list.clear();
    for (std::size_t p = 0; p < sd.allPlayLineData.size() && p < lines_.size(); ++p) {
        const int line = sd.allPlayLineData[p];
        const int amount = line >= 0 && U(line) < hitAmountList_.size() ? hitAmountList_[U(line)] : 0;
        const auto& rows = lines_[p];
        for (int k = 0; k < amount && U(k) < rows.size() && U(k) < result.size(); ++k)
            result[U(k)].push_back(rows[U(k)]);
    }
}

void Hit_Line::Trace(const Grid& slots, int symbolid, Grid& results) {
    if (results.size() < U(std::max(reels_, 0))) results.resize(U(reels_));
    if (static_cast<int>(slots.size()) < reels_ || nodes_.empty()) return;
    const HitNode& root = nodes_[0];
    for (int c = root.childBegin; c < root.childEnd; ++c) TraceJackpot(c, symbolid, slots, results);
}

void Hit_Line::TraceJackpot(int node, int symbolid, const Grid& slots, Grid& results) {
    const HitNode& n = nodes_[U(node)];
    if (!Matches(slots[U(n.reelID)][U(n.slotID)], symbolid)) {
        Mark(n, n.reelID, results);
        return;
    }
    if (n.childBegin == n.childEnd) {
        Mark(n, reels_, results);
        return;
    }
    for (int c = n.childBegin; c < n.childEnd; ++c) TraceJackpot(c, symbolid, slots, results);
}

void Hit_Line::Mark(const HitNode& n, int reels, Grid& results) const {
    if (n.lineBegin == n.lineEnd) return;
    // The node's lines share their rows up to it, so its first line stands for all.
    const auto& rows = lines_[U(lineIndex_[U(n.lineBegin)])];
    for (int k = 0; k < reels; ++k) {
        auto& list = results[U(k)];
        if (std::find(list.begin(), list.end(), rows[U(k)]) == list.end()) list.push_back(rows[U(k)]);
    }
}

} // namespace Tarvo::StageScene_v2::Play
