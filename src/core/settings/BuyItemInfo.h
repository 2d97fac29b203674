/*
 * Describes one product with text, amounts and step lists, its numbers starting at zero so a
 * partly filled record still has defined values.
 */
#pragma once
// One store product.

#include <cstdint>
#include <string>
#include <vector>

namespace Tarvo::Lib {

struct BuyItemInfo {
    std::string code;  // store product id
    std::string price; // price text
    int coin = 0;
    int gCoin = 0;
    int boCnt = 0;
    int boCntOrg = 0;
    int boPoint = 0;
    int boMulti = 0;
    std::vector<int> boStep;
    std::vector<int> boSubStep;
    float bonusRatio = 0;
    float getPerUnit = 0;
    int chip = 0;
    int vExp = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("code", s.code), v("price", s.price), v("coin", s.coin), v("gCoin", s.gCoin), v("boCnt", s.boCnt);
        v("boCntOrg", s.boCntOrg), v("boPoint", s.boPoint), v("boMulti", s.boMulti), v("boStep", s.boStep);
        v("boSubStep", s.boSubStep), v("bonusRatio", s.bonusRatio), v("getPerUnit", s.getPerUnit), v("chip", s.chip);
        v("vExp", s.vExp);
    }
    // The two float members compare exactly, without tolerance, and a NaN in either makes a record
    // unequal even to itself.
    friend bool operator==(const BuyItemInfo&, const BuyItemInfo&) = default;
};

} // namespace Tarvo::Lib
