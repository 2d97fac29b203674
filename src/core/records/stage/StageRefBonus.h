/*
 * Holds the bonus numbers of one stage as plain values without logic of its own. Fields names them
 * one after another for a visitor, and equality compares them member by member.
 */
#pragma once
// Bonus tuning of a stage.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

// The lists start empty rather than at a fixed size, so code that indexes one has to check its
// length first.
struct StageRefBonus {
    float stackRate = 0;
    std::vector<float> minReward;
    std::vector<int> bigSelCnt;
    std::vector<float> payRate;
    std::vector<int> useBase;
    std::vector<std::int64_t> tbmFirst;
    std::vector<std::int64_t> tbm2First;
    std::vector<std::vector<int>> winSelTable;
    std::vector<int> selMultiple;
    int bigAppear = 0;
    float appearPer = 0;
    std::vector<int> rtSelCnt;
    std::vector<int> wSelData;
    float rtFailCoin = 0;
    std::vector<int> wBigSt;
    std::vector<int> aSelCnt;

    // S is deduced, so the same list serves a const record and one being filled. A member added
    // above but not named here would still count in the comparison.
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("stackRate", s.stackRate), v("minReward", s.minReward), v("bigSelCnt", s.bigSelCnt);
        v("payRate", s.payRate), v("useBase", s.useBase), v("tbmFirst", s.tbmFirst), v("tbm2First", s.tbm2First);
        v("winSelTable", s.winSelTable), v("selMultiple", s.selMultiple), v("bigAppear", s.bigAppear);
        v("appearPer", s.appearPer), v("rtSelCnt", s.rtSelCnt), v("wSelData", s.wSelData);
        v("rtFailCoin", s.rtFailCoin), v("wBigSt", s.wBigSt), v("aSelCnt", s.aSelCnt);
    }
    friend bool operator==(const StageRefBonus&, const StageRefBonus&) = default;
};

} // namespace Tarvo::Lib
