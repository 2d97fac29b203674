/*
 * Build flattens the nested rules into arrays, and the inline readers in the header index them
 * with the same strides and bounds, so both must change together.
 */
#include "stage_kernel/PayTable.h"

#include <algorithm>

#include "core/util/UtilList.h"

namespace Tarvo::StageKernel {

void PayTable::Build(const std::vector<int>& wildIds, int bonusId, int scatterId, const std::vector<int>& jackpotIds,
                     const std::vector<std::vector<int>>& groups, const std::vector<Lib::IntArray2D>& payRows) {
    // Starts at -1 when there are no groups, so top + 1 is never negative; with 5 groups and a
    // wild id 7, roles_ gets 8 entries.
    int top = static_cast<int>(groups.size()) - 1;
    for (int id : wildIds) top = std::max(top, id);
    for (int id : jackpotIds) top = std::max(top, id);
    top = std::max({top, bonusId, scatterId});
    roles_.assign(static_cast<std::size_t>(top + 1), 0);
    // Roles are or-ed in, so one id can be both wild and special.
    for (int id : wildIds)
        if (id >= 0) roles_[static_cast<std::size_t>(id)] |= kWild;
    for (int id : jackpotIds)
        if (id >= 0) roles_[static_cast<std::size_t>(id)] |= kSpecial;
    if (bonusId >= 0) roles_[static_cast<std::size_t>(bonusId)] |= kSpecial;
    if (scatterId >= 0) roles_[static_cast<std::size_t>(scatterId)] |= kSpecial;

    symbolCount_ = static_cast<unsigned>(groups.size());
    // Row a, column b: with 10 symbols the pair (2, 3) sits at index 23.
    match_.assign(static_cast<std::size_t>(symbolCount_) * symbolCount_, 0);
    for (unsigned a = 0; a < symbolCount_; ++a)
        for (unsigned b = 0; b < symbolCount_; ++b)
            match_[static_cast<std::size_t>(a) * symbolCount_ + b] = Lib::UtilList::Contains(groups[a], groups[b]) ? 1
                                                                                                                   : 0;

    payRows_ = static_cast<unsigned>(payRows.size());
    payWidth_ = 0;
    for (const auto& row : payRows) payWidth_ = std::max(payWidth_, static_cast<unsigned>(row.Count()));
    pays_.assign(static_cast<std::size_t>(payRows_) * payWidth_, 0);
    payLengths_.assign(payRows_, 0);
    // Rows of 4 and 6 entries share a width of 6, so row 1 starts at index 6; the true lengths let
    // HasPayEntry refuse count 5 in row 0.
    for (unsigned i = 0; i < payRows_; ++i) payLengths_[i] = payRows[i].Count();
    for (unsigned i = 0; i < payRows_; ++i)
        for (unsigned k = 0; k < payWidth_; ++k)
            pays_[static_cast<std::size_t>(i) * payWidth_ + k] = payRows[i].Item(static_cast<std::int32_t>(k));
}

} // namespace Tarvo::StageKernel
