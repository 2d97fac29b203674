#pragma once
// A stage data hub of engine v2 as the stage act handler sees it: plain fields and a record of the calls.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game_server/stage_acts/IStageSceneData_v2.h"

namespace Tarvo::Lib::testing {

struct FakeStageHub : engine::Component, IStageSceneData_v2 {
    SpinData batch;
    int bet = 0, lineExpValue = 25, lines = 25, game = 100, classLevel = 0;
    std::vector<int> counts = std::vector<int>(4, 0);
    float avgTotalBet = 0;
    std::vector<float> pays;
    std::vector<int> useBase;
    std::vector<std::vector<float>> multi = {{1, 1.5f, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 5}};
    float boMulti = 0;
    int bmuCoin = 0;
    std::vector<std::string>* calls = nullptr;

    SpinData& spinData() override { return batch; }
    int betLevel() const override { return bet; }
    void SetBetLevel(int level) override { bet = level; }
    int lineExp() const override { return lineExpValue; }
    int lineCount() const override { return lines; }
    int gameId() const override { return game; }
    int stageClassLevel() const override { return classLevel; }
    std::vector<int>& spinCounts() override { return counts; }
    float AvgTotalBet() const override { return avgTotalBet; }
    const std::vector<float>& payRate() const override { return pays; }
    void SetUseBase(const std::vector<int>& v) override { useBase = v; }
    const std::vector<std::vector<float>>& boMultiTbl() const override { return multi; }
    void SetBoMulti(float m) override { boMulti = m; }
    void SetBmuCoin(int coin) override { bmuCoin = coin; }
    void CheckBoostAnalytics() override { Note("CheckBoostAnalytics"); }
    void IncreaseBoostLevel() override { Note("IncreaseBoostLevel"); }
    void Note(const std::string& call) {
        if (calls) calls->push_back(call);
    }
};

} // namespace Tarvo::Lib::testing
