#pragma once
// The pay rules of a stage for normal and free spins: the pay table by symbol and count, the scatter,
// bonus, wild and jackpot pays.

#include <optional>
#include <vector>

#include "core/containers/Array2DJson.h"
#include "core/containers/IntArray2D.h"
#include "stage_kernel/records/RuleEnums.h"

namespace Tarvo::StageKernel {

using Lib::IntArray2D;

struct ScatterPayRule {
    EnumScatterType type = EnumScatterType::FSCount;
    std::vector<int> pay;
    std::vector<int> TB; // added to the total pay by scatter count, the last entry for higher counts
    int fsCount = 0;     // free spins of the FSMulti type

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("type", s.type), v("pay", s.pay), v("TB", s.TB), v("fsCount", s.fsCount);
    }
    friend bool operator==(const ScatterPayRule&, const ScatterPayRule&) = default;
};

struct WildPayRule {
    float multi = 0;
    std::vector<int> pay;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("multi", s.multi), v("pay", s.pay);
    }
    friend bool operator==(const WildPayRule&, const WildPayRule&) = default;
};

struct PayRule {
    EnumBonusGameType bonusType = EnumBonusGameType::Normal;
    std::vector<int> bonus;
    ScatterPayRule scatter;
    WildPayRule wild;
    std::vector<IntArray2D> symbol; // per symbol id, the pay (in bets per line) by count in a line
    std::vector<EnumJackpotGrade> jackpot;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("bonusType", s.bonusType), v("bonus", s.bonus), v("scatter", s.scatter), v("wild", s.wild);
        v("symbol", s.symbol), v("jackpot", s.jackpot);
    }
    friend bool operator==(const PayRule&, const PayRule&) = default;
};

struct JsonRule_Pay {
    PayRule payNS;
    std::optional<PayRule> payFS; // missing: free spins pay by payNS

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("payNS", s.payNS), v("payFS", s.payFS);
    }
    friend bool operator==(const JsonRule_Pay&, const JsonRule_Pay&) = default;

    [[nodiscard]] PayRule& PayFS() { return payFS ? *payFS : payNS; }
    [[nodiscard]] const PayRule& PayFS() const { return payFS ? *payFS : payNS; }
};

} // namespace Tarvo::StageKernel
