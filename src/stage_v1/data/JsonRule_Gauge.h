#pragma once
// The gauge rule of an engine-v1 stage: what the gauge counts and what a full gauge gives.

#include <string>
#include <vector>

#include "core/json/JsonFields.h"

namespace Tarvo::StageScene {

enum class EnumGaugeType : int { Single = 0, Multiple = 1, Sequence = 2, Change1 = 3, Change2 = 4 };

enum class EnumGaugeReward : int { None = 0, Money = 1, Bonus = 2, Wild = 3 };

struct GaugeItem {
    int id = 0, symbol = 0, max = 0;
    EnumGaugeReward reward = EnumGaugeReward::None;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("symbol", s.symbol), v("max", s.max), v("reward", s.reward);
    }
    friend bool operator==(const GaugeItem&, const GaugeItem&) = default;
};

struct GaugeRule {
    EnumGaugeType type = EnumGaugeType::Single;
    std::string bonus;
    std::vector<GaugeItem> gaugeList;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("type", s.type), v("bonus", s.bonus), v("gaugeList", s.gaugeList);
    }
    friend bool operator==(const GaugeRule&, const GaugeRule&) = default;
};

struct JsonRule_Gauge {
    GaugeRule gaugeNS;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("gaugeNS", s.gaugeNS);
    }
    friend bool operator==(const JsonRule_Gauge&, const JsonRule_Gauge&) = default;
};

} // namespace Tarvo::StageScene
