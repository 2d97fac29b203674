#pragma once
// The symbol rules of a stage: which ids are the bonus, scatter, wild, jackpot and collect symbols, and
// one rule per symbol id (its roles, pay groups and how its trigger counts).

#include <optional>
#include <vector>

#include "core/json/JsonFields.h"
#include "stage_kernel/records/RuleEnums.h"

namespace Tarvo::StageKernel {

struct ChangeSymbolRule {
    int id = 0;
    std::vector<int> result;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("result", s.result);
    }
    friend bool operator==(const ChangeSymbolRule&, const ChangeSymbolRule&) = default;
};

struct SymbolRule {
    int id = -1;
    std::vector<int> extraId; // further ids that count as this symbol in a line
    EnumSymbolType type = EnumSymbolType::Normal;
    int poolCount = 0;
    EnumSymbolHitType hitType = EnumSymbolHitType::Normal;
    int panelBox = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("extraId", s.extraId), v("type", s.type), v("poolCount", s.poolCount);
        v("hitType", s.hitType), v("panelBox", s.panelBox);
    }
    friend bool operator==(const SymbolRule&, const SymbolRule&) = default;
};

struct JsonRule_Symbol {
    int bonusId = -1;   // -1: none
    int scatterId = -1; // -1: none
    std::vector<int> wildId;
    std::vector<int> jackpotId;
    std::vector<int> collectId; // the start-up appends every symbol of type Collect
    std::optional<ChangeSymbolRule> changeId;
    std::vector<SymbolRule> symbols; // indexed by id

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("bonusId", s.bonusId), v("scatterId", s.scatterId), v("wildId", s.wildId), v("jackpotId", s.jackpotId);
        v("collectId", s.collectId), v("changeId", s.changeId), v("symbols", s.symbols);
    }
    friend bool operator==(const JsonRule_Symbol&, const JsonRule_Symbol&) = default;
};

// One symbol's pictures and size; the sprites are named by their asset path.
struct SymbolDicItem {
    float width = 0, height = 0;
    int slotCount = 1; // cells the symbol covers
    int order = 0;     // drawing order
    std::string sprite, fast;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("width", s.width), v("height", s.height), v("slotCount", s.slotCount), v("order", s.order);
        v("sprite", s.sprite), v("fast", s.fast);
    }
    friend bool operator==(const SymbolDicItem&, const SymbolDicItem&) = default;
};

// Sprite names in the stage's image dictionary for the win highlight's shadow and back panels.
struct HighlightView {
    std::string shadow, backPanel, backPanelFS;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("shadow", s.shadow), v("backPanel", s.backPanel), v("backPanelFS", s.backPanelFS);
    }
    friend bool operator==(const HighlightView&, const HighlightView&) = default;
};

} // namespace Tarvo::StageKernel
