#pragma once
// The part of a fake stage data hub that answers the seam both engines share: plain fields, and each call
// that the tests follow in order handed to the engine's fake as a note.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game_server/stage_acts/IStageSceneData.h"

namespace Tarvo::Lib::testing {

template <class Seam, class Fake>
struct FakeStageHubOf : engine::Component, Seam {
    SpinData batch;
    int bet = 0, lineExpValue = 25, lines = 25, game = 0;
    std::vector<int> counts = std::vector<int>(4, 0);
    float avgTotalBet = 0;
    std::vector<float> pays;
    std::vector<int> useBase;
    std::vector<std::vector<float>> multi = {{1, 1.5f, 2, 3}, {1, 2, 3, 4}, {2, 3, 4, 5}};
    float boMulti = 0;
    int bmuCoin = 0;
    // Feature settlement.
    int fsTotal = 0, bonusLevel = 0;
    bool manipulate = false, bigbonusWin = false;
    int bigAppear = 0, jackpotCount = 0;
    std::vector<std::int64_t> redist;
    bool hasPlot800 = true;
    int aSelPick = -9;

    SpinData& spinData() override { return batch; }
    int betLevel() const override { return bet; }
    int lineExp() const override { return lineExpValue; }
    int lineCount() const override { return lines; }
    int gameId() const override { return game; }
    std::vector<int>& spinCounts() override { return counts; }
    float AvgTotalBet() const override { return avgTotalBet; }
    const std::vector<float>& payRate() const override { return pays; }
    void SetUseBase(const std::vector<int>& v) override { useBase = v; }
    const std::vector<std::vector<float>>& boMultiTbl() const override { return multi; }
    void SetBoMulti(float m) override { boMulti = m; }
    void SetBmuCoin(int coin) override { bmuCoin = coin; }
    void CheckBoostAnalytics() override { Note("CheckBoostAnalytics"); }
    void IncreaseBoostLevel() override { Note("IncreaseBoostLevel"); }
    int fsTotalMoney() const override { return fsTotal; }
    int bonusGameLevel() const override { return bonusLevel; }
    void MarkBigBonus(bool win) override {
        manipulate = true;
        bigbonusWin = win;
    }
    void SetBigAppear(int count) override {
        bigAppear = count;
        Note("SetBigAppear");
    }
    void SetJackpotCount(int pickNo) override {
        jackpotCount = pickNo;
        Note("SetJackpotCount");
    }
    void SetRedist(const std::vector<std::int64_t>& values) override {
        redist = values;
        Note("SetRedist");
    }
    bool SetPlot800ASelPick(int pickNo) override {
        if (hasPlot800) aSelPick = pickNo;
        return hasPlot800;
    }

private:
    void Note(const std::string& call) { static_cast<Fake*>(this)->Note(call); }
};

} // namespace Tarvo::Lib::testing
