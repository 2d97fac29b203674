#pragma once
// A stage data hub of engine v2 as the stage act handler sees it: plain fields and a record of the calls.

#include <string>
#include <vector>

#include "FakeStageHubOf.h"
#include "game_server/stage_acts/IStageSceneData_v2.h"

namespace Tarvo::Lib::testing {

struct FakeStageHub : FakeStageHubOf<IStageSceneData_v2, FakeStageHub> {
    FakeStageHub() { game = 100; }

    int classLevel = 0;
    std::vector<std::string>* calls = nullptr;
    int coin11500Value = 0;
    std::vector<int> winTable;
    std::vector<int> jackpots;

    void SetBetLevel(int level) override { bet = level; }
    int stageClassLevel() const override { return classLevel; }
    int coin11500() const override { return coin11500Value; }
    void SetCoin11500(int coin) override { coin11500Value = coin; }
    void SetWinTable(const std::vector<int>& table) override { winTable = table; }
    const std::vector<int>& jackpotPay() const override { return jackpots; }
    void Note(const std::string& call) {
        if (calls) calls->push_back(call);
    }
};

} // namespace Tarvo::Lib::testing
