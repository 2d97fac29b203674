#pragma once
// The reference kernel of the spin math: the game's draw rule and nothing else, written for the machine.
// Five reels of five cells (a hidden one above and below three visible rows), each reel an urn of
// per-symbol counts refilled from its weights when empty; every cell takes one value of a SplitMix64
// stream reduced to [0, 2^31 - 1), reduced again modulo the urn's draws left, and is the first symbol
// whose running count sum passes it. Tuned as far as the rule allows: the stream for all 25 cells is made
// first, the modulo is a multiplication by a reciprocal from a table, the walk has no branch, and the
// five reels' chains are walked side by side. Its plain line loop scores 20 paylines cell by cell. The
// rule of engine version 1 (every draw from full urns) is the same draw after a refill of every reel.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Random.h"

namespace bench {

class ReferenceKernel {
public:
    static constexpr std::size_t kReels = 5, kCells = 5, kSymbols = 10;
    static constexpr int kWild = 8, kScatter = 9;
    using Window = std::array<std::array<int, kCells>, kReels>;

    ReferenceKernel(const std::array<int, kSymbols>& weights, std::uint64_t seed) : weights_(weights), state_(seed) {
        int total = 0;
        for (int w : weights) total += w;
        total_ = total;
        // reciprocal_[d] = ceil(2^64 / d): x mod d is the high half of (reciprocal * x mod 2^64) * d.
        reciprocal_.assign(static_cast<std::size_t>(total) + 1, 0);
        for (std::uint64_t d = 1; d <= static_cast<std::uint64_t>(total); ++d)
            reciprocal_[d] = ~std::uint64_t{0} / d + 1;
        for (std::size_t r = 0; r < kReels; ++r) Refill(r);
    }

    void Draw(Window& w) {
        std::uint32_t x[kReels * kCells];
        for (auto& v : x) v = static_cast<std::uint32_t>(engine::SplitMix64(state_) % 0x7FFFFFFFull);
        for (std::size_t k = 0; k < kCells; ++k) {
            for (std::size_t r = 0; r < kReels; ++r) {
                if (remaining_[r] == 0) Refill(r);
                const auto d = static_cast<std::uint64_t>(remaining_[r]);
                const std::uint64_t fraction = reciprocal_[d] * x[r * kCells + k];
                const int v = static_cast<int>((static_cast<unsigned __int128>(fraction) * d) >> 64);
                int* c = counts_[r].data();
                int sum = 0;
                std::size_t s = 0;
                for (std::size_t i = 0; i < kSymbols; ++i) {
                    sum += c[i];
                    s += static_cast<std::size_t>(sum <= v);
                }
                --c[s];
                --remaining_[r];
                w[r][k] = static_cast<int>(s);
            }
        }
    }

    // The same draw by the rule of full urns at every draw (engine version 1): each reel refilled first.
    void DrawFromFull(Window& w) {
        for (std::size_t r = 0; r < kReels; ++r) Refill(r);
        Draw(w);
    }

    // The payline loop of the benchmark stage's rules over the visible rows (cells 1 to 3).
    int PlainLines(const Window& w, const std::vector<std::array<int, kReels>>& lines,
                   const std::array<std::array<int, 6>, kSymbols>& pay) const {
        int total = 0;
        for (const auto& line : lines) {
            auto at = [&w, &line](std::size_t r) { return w[r][static_cast<std::size_t>(1 + line[r])]; };
            int x = at(0);
            int result = 0;
            std::size_t r = 1;
            for (; r < kReels; ++r) {
                const int cell = at(r);
                if (x == kWild) {
                    if (cell >= static_cast<int>(kSymbols)) break;
                    x = cell;
                }
                if (cell == kScatter) {
                    result = pay[static_cast<std::size_t>(x)][r - 1];
                    break;
                }
                if (cell != x && cell != kWild) {
                    result = pay[static_cast<std::size_t>(x)][r];
                    break;
                }
            }
            if (r == kReels) result = pay[static_cast<std::size_t>(x)][kReels];
            if (x == kScatter) result = 0;
            total += result;
        }
        return total;
    }

private:
    void Refill(std::size_t r) {
        counts_[r] = weights_;
        remaining_[r] = total_;
    }

    std::array<int, kSymbols> weights_;
    std::array<std::array<int, kSymbols>, kReels> counts_{};
    std::array<int, kReels> remaining_{};
    int total_ = 0;
    std::vector<std::uint64_t> reciprocal_;
    std::uint64_t state_;
};

} // namespace bench
