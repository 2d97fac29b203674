#pragma once
// A stage data hub of engine v1 as the stage act handler sees it: plain fields and a record of the calls.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game_server/stage_acts/IStageSceneData_v1.h"

namespace Tarvo::Lib::testing {

struct FakeStageHub_v1 : engine::Component, IStageSceneData_v1 {
    SpinData batch;
    int bet = 0, lineExpValue = 25, lines = 25, game = 500;
    std::vector<int> useBase;
    std::vector<std::vector<float>> multi = {{1, 1.5f, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 5}};
    float boMulti = 0;
    int bmuCoin = 0;
    std::vector<int> counts = std::vector<int>(4, 0);
    float avgTotalBet = 0;
    std::vector<float> pays;
    int fsTotal = 0, bonusLevel = 0;
    bool manipulate = false, bigbonusWin = false;
    int bigAppear = 0, jackpotCount = 0;
    std::vector<std::int64_t> redist;
    int aSelPick = -9, kSelPick = -9;
    std::vector<DonStepResult> results;
    int retriggerWinMax = -9;
    std::vector<std::string> calls;

    SpinData& spinData() override { return batch; }
    int betLevel() const override { return bet; }
    int lineExp() const override { return lineExpValue; }
    int lineCount() const override { return lines; }
    int gameId() const override { return game; }
    void SetUseBase(const std::vector<int>& v) override { useBase = v; }
    const std::vector<std::vector<float>>& boMultiTbl() const override { return multi; }
    void SetBoMulti(float m) override { boMulti = m; }
    void SetBmuCoin(int coin) override { bmuCoin = coin; }
    void CheckBoostAnalytics() override { calls.emplace_back("CheckBoostAnalytics"); }
    void IncreaseBoostLevel() override { calls.emplace_back("IncreaseBoostLevel"); }
    std::vector<int>& spinCounts() override { return counts; }
    float AvgTotalBet() const override { return avgTotalBet; }
    const std::vector<float>& payRate() const override { return pays; }
    int fsTotalMoney() const override { return fsTotal; }
    int bonusGameLevel() const override { return bonusLevel; }
    void MarkBigBonus(bool win) override {
        manipulate = true;
        bigbonusWin = win;
    }
    void SetRedist(const std::vector<std::int64_t>& values) override {
        redist = values;
        calls.emplace_back("SetRedist");
    }
    void SetBigAppear(int count) override {
        bigAppear = count;
        calls.emplace_back("SetBigAppear");
    }
    void SetJackpotCount(int pickNo) override {
        jackpotCount = pickNo;
        calls.emplace_back("SetJackpotCount");
    }
    bool SetPlot800ASelPick(int pickNo) override {
        aSelPick = pickNo;
        return true;
    }
    bool SetPlot800KSelPick(int pickNo) override {
        kSelPick = pickNo;
        return true;
    }
    void SetMultiBonus(const std::vector<DonStepResult>& steps, int max) override {
        results = steps;
        retriggerWinMax = max;
    }
};

} // namespace Tarvo::Lib::testing
