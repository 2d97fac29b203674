#pragma once
// The stage hub fixture with a result grid to fill and the features' event partners recorded: tests
// stand in for the engine, the reel group and the evaluator by raising their events.

#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::testing {

class FeatureFixture : public StageHubFixture {
protected:
    FeatureFixture() {
        sd->reelCount = 5;
        Fill(5, 3, 0);
    }

    // A grid of `reels` x `rows` cells holding `symbol`.
    void Fill(int reels, int rows, int symbol) {
        sd->reelCount = reels;
        sd->pResultSymbol.assign(static_cast<std::size_t>(reels),
                                 std::vector<int>(static_cast<std::size_t>(rows), symbol));
    }
    // Puts `symbol` on the first `n` cells, reel by reel from the top.
    void Place(int symbol, int n) {
        for (auto& reel : sd->pResultSymbol)
            for (int& cell : reel)
                if (n > 0) cell = symbol, --n;
    }
    // Hears each event into `events` under its own name.
    void HearAll(const std::vector<std::pair<Lib::EnumEvent, std::string>>& list) {
        for (const auto& [e, name] : list) Hear(e, name);
    }
};

} // namespace Tarvo::StageScene_v2::testing
