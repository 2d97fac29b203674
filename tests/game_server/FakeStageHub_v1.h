#pragma once
// A stage data hub of engine v1 as the stage act handler sees it: plain fields and a record of the calls.

#include <string>
#include <vector>

#include "FakeStageHubOf.h"
#include "game_server/stage_acts/IStageSceneData_v1.h"

namespace Tarvo::Lib::testing {

struct FakeStageHub_v1 : FakeStageHubOf<IStageSceneData_v1, FakeStageHub_v1> {
    FakeStageHub_v1() { game = 500; }

    int kSelPick = -9;
    std::vector<DonStepResult> results;
    int retriggerWinMax = -9;
    std::vector<std::string> calls;

    bool SetPlot800KSelPick(int pickNo) override {
        kSelPick = pickNo;
        return true;
    }
    void SetMultiBonus(const std::vector<DonStepResult>& steps, int max) override {
        results = steps;
        retriggerWinMax = max;
    }
    void Note(const std::string& call) { calls.push_back(call); }
};

} // namespace Tarvo::Lib::testing
