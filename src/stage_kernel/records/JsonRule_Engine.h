#pragma once
// The engine rule of a stage: reels, symbol options and generation options per normal and free spins, the
// jackpot options and the free-spin bonus. Set on the stage scene's data hub with the scene; the stage info
// parse overrides some values and the start-up completes missing free-spin parts from the normal-spin ones.
// The generation options name each engine's own symbol roles, and an engine may keep more of them, so the
// records that hold them take the engine's form as a parameter.

#include <string>
#include <vector>

#include "core/containers/Array2DJson.h"
#include "core/containers/IntArray2D.h"
#include "stage_kernel/records/RuleEnums.h"

namespace Tarvo::StageKernel {

using Lib::IntArray2D;

struct JackpotOption {
    int progressive = 0;
    std::vector<float> saveMoney; // one entry per jackpot grade from Mini

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("progressive", s.progressive), v("saveMoney", s.saveMoney);
    }
    friend bool operator==(const JackpotOption&, const JackpotOption&) = default;
};

struct InitOption {
    EnumInitFlag flagOption = EnumInitFlag::None;
    JackpotOption jackpotOption;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("flagOption", s.flagOption), v("jackpotOption", s.jackpotOption);
    }
    friend bool operator==(const InitOption&, const InitOption&) = default;
};

struct ReelOption {
    int top = 0;    // hidden cells above the visible cells of every reel
    int bottom = 0; // hidden cells below them
    int normalSpeed = 0;
    int fastSpeed = 0;
    std::vector<int> stripSlotCnt; // visible cells per reel; its length is the number of reels
    std::vector<int> slotCnt;      // per reel, the strip length of a spin, window included
    std::vector<EnumReelSpinType> spinType;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("top", s.top), v("bottom", s.bottom), v("normalSpeed", s.normalSpeed), v("fastSpeed", s.fastSpeed);
        v("stripSlotCnt", s.stripSlotCnt), v("slotCnt", s.slotCnt), v("spinType", s.spinType);
    }
    friend bool operator==(const ReelOption&, const ReelOption&) = default;
};

// 1 = on.
struct SymbolFlag {
    int bonus = 0, wildPay = 0, scatterPay = 0, nudging = 0, locking = 0, respin = 0, wildMultiplier = 0,
        moneySymbol = 0, fastSymbol = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("bonus", s.bonus), v("wildPay", s.wildPay), v("scatterPay", s.scatterPay), v("nudging", s.nudging);
        v("locking", s.locking), v("respin", s.respin), v("wildMultiplier", s.wildMultiplier);
        v("moneySymbol", s.moneySymbol), v("fastSymbol", s.fastSymbol);
    }
    friend bool operator==(const SymbolFlag&, const SymbolFlag&) = default;
};

struct SymbolOption {
    SymbolFlag flag;
    int cnt = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("flag", s.flag), v("cnt", s.cnt);
    }
    friend bool operator==(const SymbolOption&, const SymbolOption&) = default;
};

// `Role` is the engine's symbol-role enum.
template <class Role>
struct GenOption {
    std::vector<Role> first, firstEnd, second, secondEnd;
    std::vector<IntArray2D> firstValue, firstEndValue, secondValue, secondEndValue;
    std::vector<IntArray2D> firstSymbolCnt;  // per reel, the count of each symbol id in the first-draw urn
    std::vector<IntArray2D> secondSymbolCnt; // per reel, counts for the second draw

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("first", s.first), v("firstEnd", s.firstEnd), v("second", s.second), v("secondEnd", s.secondEnd);
        v("firstValue", s.firstValue), v("firstEndValue", s.firstEndValue), v("secondValue", s.secondValue);
        v("secondEndValue", s.secondEndValue), v("firstSymbolCnt", s.firstSymbolCnt);
        v("secondSymbolCnt", s.secondSymbolCnt);
    }
    friend bool operator==(const GenOption&, const GenOption&) = default;
};

// `Gen` is the engine's generation options.
template <class Gen>
struct RuleItem {
    ReelOption reel;
    SymbolOption symbol;
    Gen gen;
    EnumJackpotHitType jackpotHit = EnumJackpotHitType::None;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("reel", s.reel), v("symbol", s.symbol), v("gen", s.gen), v("jackpotHit", s.jackpotHit);
    }
    friend bool operator==(const RuleItem&, const RuleItem&) = default;
};

struct BonusFS {
    EnumBonusFSType type = EnumBonusFSType::Normal;
    bool totalMoney = false; // the free-spin run's total is shown
    std::vector<int> allWild, wildGauge, wildAdd;
    int addSymbol = 0;
    float wildMulti = 0;
    std::string bonus;
    std::vector<int> lockSymbol; // symbols that lock in a locking free-spin run

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("type", s.type), v("totalMoney", s.totalMoney), v("allWild", s.allWild), v("wildGauge", s.wildGauge);
        v("wildAdd", s.wildAdd), v("addSymbol", s.addSymbol), v("wildMulti", s.wildMulti), v("bonus", s.bonus);
        v("lockSymbol", s.lockSymbol);
    }
    friend bool operator==(const BonusFS&, const BonusFS&) = default;
};

// `Item` is the engine's rule item.
template <class Item>
struct Rule {
    Item ns;
    Item fs; // its missing parts are taken from ns at start-up
    BonusFS bonusFS;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ns", s.ns), v("fs", s.fs), v("bonusFS", s.bonusFS);
    }
    friend bool operator==(const Rule&, const Rule&) = default;
};

// `R` is the engine's rule.
template <class R>
struct JsonRule_Engine {
    std::string title;
    InitOption initOption;
    R rule;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("title", s.title), v("initOption", s.initOption), v("rule", s.rule);
    }
    friend bool operator==(const JsonRule_Engine&, const JsonRule_Engine&) = default;
};

// The paylines: entry n holds, per reel, the row payline n crosses.
struct JsonRule_Line {
    std::vector<IntArray2D> lineNS;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("lineNS", s.lineNS);
    }
    friend bool operator==(const JsonRule_Line&, const JsonRule_Line&) = default;
};

} // namespace Tarvo::StageKernel
