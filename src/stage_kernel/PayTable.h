#pragma once
// The flat pay table the evaluators of both stage engines score with: each symbol's role (wild, or
// special: bonus, scatter, jackpot), which symbols match through their pay groups, and each symbol's (or
// group's) pay by count in a row. Built once from the rules into flat arrays, so the scoring loops read
// them by index without walking the rules.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/containers/IntArray2D.h"

namespace Tarvo::StageKernel {

class PayTable {
public:
    // `groups` lists, per symbol id, its pay groups; `payRows` per symbol (or group) id, the pay by count
    // in a row. Role ids below 0 are no symbol.
    void Build(const std::vector<int>& wildIds, int bonusId, int scatterId, const std::vector<int>& jackpotIds,
               const std::vector<std::vector<int>>& groups, const std::vector<Lib::IntArray2D>& payRows);

    [[nodiscard]] bool IsWild(int id) const { return Role(id) & kWild; }
    // Bonus, scatter or jackpot.
    [[nodiscard]] bool IsSpecial(int id) const { return Role(id) & kSpecial; }
    // Two symbols match when their pay groups share a member; a symbol without groups matches nothing.
    [[nodiscard]] bool Matches(int a, int b) const {
        if (static_cast<unsigned>(a) >= symbolCount_ || static_cast<unsigned>(b) >= symbolCount_) return false;
        return match_[static_cast<std::size_t>(a) * symbolCount_ + static_cast<std::size_t>(b)] != 0;
    }
    // Pay of symbol (or group) `id` for `k` in a row; 0 for a row or entry that is not there.
    [[nodiscard]] int Pay(int id, int k) const {
        if (static_cast<unsigned>(id) >= payRows_ || static_cast<unsigned>(k) >= payWidth_) return 0;
        return pays_[static_cast<std::size_t>(id) * payWidth_ + static_cast<std::size_t>(k)];
    }
    [[nodiscard]] bool HasPayRow(int id) const { return id >= 0 && static_cast<unsigned>(id) < payRows_; }
    // Whether the pay row of `id` has an entry for `k` in a row (a shorter row reads 0 in Pay).
    [[nodiscard]] bool HasPayEntry(int id, int k) const {
        return HasPayRow(id) && k >= 0 && k < payLengths_[static_cast<std::size_t>(id)];
    }
    [[nodiscard]] unsigned PayRowCount() const { return payRows_; }

private:
    static constexpr std::uint8_t kWild = 1, kSpecial = 2;
    [[nodiscard]] std::uint8_t Role(int id) const {
        return static_cast<unsigned>(id) < roles_.size() ? roles_[static_cast<std::size_t>(id)] : std::uint8_t{0};
    }

    std::vector<std::uint8_t> roles_;
    std::vector<std::uint8_t> match_;
    unsigned symbolCount_ = 0;
    std::vector<int> pays_;
    std::vector<int> payLengths_;
    unsigned payRows_ = 0, payWidth_ = 0;
};

} // namespace Tarvo::StageKernel
