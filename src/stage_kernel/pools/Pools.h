#pragma once
// The arithmetic of a stage's money pools and of its hit-rate check, alike in both engines. Pools hold
// money per player level in tenths of a coin; a paid spin's share is worked out in single precision in a
// fixed order, so the pools come out as they always have.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarvo::StageKernel {

// To the nearest integer, halves to the even neighbour; a value past the 32-bit range is held at its edge
// and reported, and the spin goes on.
[[nodiscard]] std::int64_t RoundShare(float x);

// One spin's share: stackRate x 10 x lines x bet rate x factor, multiplied in that order, to the nearest
// integer as RoundShare rounds.
[[nodiscard]] std::int64_t PoolShare(float stackRate, int lineCount, int betRate, float factor);

// The pool factor of a level row; 0, with a warning, for a row the table does not have.
[[nodiscard]] float PoolFactor(const std::vector<float>& tbmLookup, int row);

// An unset pool starts from nothing when it is first paid into.
void AddToPool(std::int64_t& pool, std::int64_t add);

// A payout of `money` coins at player level `lev` in pool units: money / lev x 10, truncated toward zero
// (0, with the division error report, at level 0).
[[nodiscard]] std::int64_t PoolUnits(float money, int lev);

// The pool in coins at the player's level, truncated toward zero and held to the int range; 0 while unset.
[[nodiscard]] int PoolCoins(std::int64_t pool, int lev);

// Whether a drawn result without a win may stand: yes when the hit rate (hits / spins, 0 with no spin)
// as a percentage is above the first band, else once the re-draws made reach the allowance of the first
// band it is above (the last band when it is above none). Empty bands let it stand, with a warning.
[[nodiscard]] bool HitPerAllows(const std::vector<float>& bands, const std::vector<int>& limits, int hits, int spins,
                                int regenTryCnt);

// The player-level band of the cancelled-hit steps. At stage entry: band 0 from the first threshold up,
// else the first threshold below the level (the last when none is). After a level-up: the first band whose
// next threshold is above the level (the last when none is; 0 with fewer than two thresholds).
[[nodiscard]] std::size_t CancelBandAtEntry(int lev, const std::vector<int>& exLev);
[[nodiscard]] std::size_t CancelBandAfterLevelUp(int lev, const std::vector<int>& exLev);

} // namespace Tarvo::StageKernel
