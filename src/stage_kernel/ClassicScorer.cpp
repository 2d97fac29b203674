#include "stage_kernel/ClassicScorer.h"

#include <algorithm>
#include <cstddef>

namespace Tarvo::StageKernel {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

void ClassicScorer::Build(const Grid& lines, int reels, const HitSymbols& symbols, const PayTable& pay,
                          Options options) {
    lines_ = &lines;
    symbols_ = &symbols;
    pay_ = &pay;
    options_ = options;
    reels_ = std::max(reels, 0);
    checkLines_.assign(lines.size(), std::vector<int>(U(reels_), -1));
    std::size_t widest = 0;
    for (const auto& g : symbols.CheckIdList) widest = std::max(widest, g.size());
    checkId_.reserve(widest);
    checkIdOld_.reserve(widest);
}

void ClassicScorer::Narrow(const std::vector<int>& here) {
    const auto lacks = [&here](int g) { return std::find(here.begin(), here.end(), g) == here.end(); };
    if (options_.narrowWhole) {
        std::erase_if(checkId_, lacks);
        return;
    }
    checkId_.erase(checkId_.begin(), std::find_if_not(checkId_.begin(), checkId_.end(), lacks));
}

void ClassicScorer::Score(const Grid& slots, const ClassicHits& hits) {
    static const std::vector<int> none;
    const auto& groupsOf = symbols_->CheckIdList;
    auto groups = [&groupsOf](int id) -> const std::vector<int>& {
        return static_cast<unsigned>(id) < groupsOf.size() ? groupsOf[U(id)] : none;
    };
    const Grid& lines = *lines_;
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (int r = 0; r < reels_; ++r) {
            const int row = lines[l][U(r)];
            const auto& reel = U(r) < slots.size() ? slots[U(r)] : none;
            checkLines_[l][U(r)] = row >= 0 && U(row) < reel.size() ? reel[U(row)] : -1;
        }
    std::fill(hits.payList.begin(), hits.payList.end(), 0);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const auto& cells = checkLines_[l];
        checkId_ = groups(reels_ > 0 ? cells[0] : -1);
        int n = reels_;
        for (int r = 0; r < reels_; ++r) {
            checkIdOld_ = checkId_;
            Narrow(groups(cells[U(r)]));
            if (checkId_.empty()) {
                checkId_ = checkIdOld_;
                n = r;
                break;
            }
        }
        for (int g : checkId_) {
            const int pay = pay_->Pay(g, n);
            if (pay >= 1) {
                hits.payList[l] = pay;
                hits.hitLineIndex.push_back(static_cast<int>(l));
                hits.hitLineAmount.push_back(n);
                break;
            }
        }
    }
}

} // namespace Tarvo::StageKernel
