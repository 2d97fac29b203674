#pragma once
// What the classic scorings of both stage engines write, into the caller's buffers: each payline's pay in
// multiples of the bet per line (every entry rewritten, 0 where the line does not pay), and the paying
// lines in line order with the count of reels each one's win covers, appended to the lists as they stand
// (a fresh scoring empties them first).

#include <vector>

namespace Tarvo::StageKernel {

struct ClassicHits {
    std::vector<int>& payList;
    std::vector<int>& hitLineIndex;
    std::vector<int>& hitLineAmount;
};

} // namespace Tarvo::StageKernel
