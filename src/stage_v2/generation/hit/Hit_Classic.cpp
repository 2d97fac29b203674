#include "stage_v2/generation/hit/Hit_Classic.h"

#include <algorithm>
#include <cstddef>

#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

Hit_Classic::Hit_Classic(StageSceneData& sd) : HitClassicBase(sd) {}

void Hit_Classic::Init() {
    ReadRules(sData.jsonRule_Pay.payNS);
    reels_ = std::max(sData.reelCount, 0);
    lines_.clear();
    for (const auto& line : sData.jsonRule_Line.lineNS) {
        std::vector<int> rows(U(reels_));
        for (int r = 0; r < reels_; ++r) rows[U(r)] = line.Item(r);
        lines_.push_back(std::move(rows));
    }
    const std::size_t count = lines_.size();
    sData.payList.assign(count, 0);
    sData.payListCurrent.assign(count, 0);
    checkLines_.assign(count, std::vector<int>(U(reels_), -1));
    hitListPool_.assign(count, Grid(U(reels_)));
    oldHitListPool_.assign(count, Grid(U(reels_)));
    hitLineIndex_.reserve(count);
    hitLineAmount_.reserve(count);
    oldHitLineIndex_.reserve(count);
    std::size_t widest = 0;
    for (const auto& g : CheckIdList) widest = std::max(widest, g.size());
    checkId_.reserve(widest);
    checkIdOld_.reserve(widest);
    Register();
}

void Hit_Classic::OnTrace() {
    sData.SetTotalPay(0);
    Hit::SetResultHitArray(sData);
    Trace(sData.pResultSymbol);
    CheckFeatures();
}

void Hit_Classic::Trace(Grid& result, const Grid& slots, int symbolid) {
    (void)slots, (void)symbolid;
    for (auto& list : result) list.clear();
}

void Hit_Classic::Trace(const Grid& slots) {
    static const std::vector<int> none;
    auto groups = [this](int id) -> const std::vector<int>& {
        return static_cast<unsigned>(id) < CheckIdList.size() ? CheckIdList[U(id)] : none;
    };
    for (std::size_t l = 0; l < lines_.size(); ++l)
        for (int r = 0; r < reels_; ++r) {
            const int row = lines_[l][U(r)];
            const auto& reel = U(r) < slots.size() ? slots[U(r)] : none;
            checkLines_[l][U(r)] = row >= 0 && U(row) < reel.size() ? reel[U(row)] : -1;
        }
    hitLineIndex_.clear();
    hitLineAmount_.clear();
    std::fill(sData.payList.begin(), sData.payList.end(), 0);
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const auto& cells = checkLines_[l];
        checkId_ = groups(reels_ > 0 ? cells[0] : -1);
        int n = reels_;
        for (int r = 0; r < reels_; ++r) {
            checkIdOld_ = checkId_;
            const auto& here = groups(cells[U(r)]);
            std::erase_if(checkId_, [&here](int g) { return std::find(here.begin(), here.end(), g) == here.end(); });
            if (checkId_.empty()) {
                checkId_ = checkIdOld_;
                n = r;
                break;
            }
        }
        for (int g : checkId_) {
            const int pay = Pay(g, n);
            if (pay >= 1) {
                sData.payList[l] = pay;
                hitLineIndex_.push_back(static_cast<int>(l));
                hitLineAmount_.push_back(n);
                break;
            }
        }
    }
    sData.SetTotalPay(Hit::LineTotal(sData.payList, sData.betPerLine));
}

void Hit_Classic::OnSaveResult() {
    StageSceneData& sd = sData;
    oldHitLineIndex_ = hitLineIndex_;
    ClearHighlights(reels_);
    for (int n : hitLineAmount_) sd.effectLineAmountData.push_back(n);
    sd.effectPlayCount = 0;
    for (int l : oldHitLineIndex_) {
        Grid& rec = hitListPool_[U(l)];
        for (int k = 0; k < reels_; ++k) {
            // The whole line is highlighted, not only the reels reached.
            const int row = lines_[U(l)][U(k)];
            rec[U(k)].clear();
            rec[U(k)].push_back(row);
            auto& all = sd.allPlayData[U(k)];
            if (std::find(all.begin(), all.end(), row) == all.end()) all.push_back(row);
        }
        sd.allPlayLineData.push_back(l);
        sd.effectLineQueue.push_back(l);
        sd.effectQueue.push_back(&rec);
    }
    sd.payListCurrent = sd.payList;
}

} // namespace Tarvo::StageScene_v2::Play
