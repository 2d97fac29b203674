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
    int lineExpValue = 25;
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
    int lineExp() const override { return lineExpValue; }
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
