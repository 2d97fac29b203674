#pragma once
// The rule records of an engine-v1 stage: the engine, pay and symbol rules in the form every stage keeps,
// with this engine's symbol roles, and the free-spin first draw's extra symbols.

#include <vector>

#include "core/containers/Array2DJson.h"
#include "core/containers/IntArray2D.h"
#include "stage_kernel/records/BaseHitConf.h"
#include "stage_kernel/records/JsonRule_Engine.h"
#include "stage_kernel/records/JsonRule_Pay.h"
#include "stage_kernel/records/JsonRule_Symbol.h"
#include "stage_kernel/records/RuleEnums.h"

namespace Tarvo::StageScene {

using Lib::IntArray2D;

using StageKernel::EnumBonusFSType;
using StageKernel::EnumBonusGameType;
using StageKernel::EnumInitFlag;
using StageKernel::EnumJackpotGrade;
using StageKernel::EnumJackpotHitType;
using StageKernel::EnumReelSpinType;
using StageKernel::EnumScatterType;
using StageKernel::EnumSymbolHitType;
using StageKernel::EnumSymbolType;

using StageKernel::BonusFS;
using StageKernel::InitOption;
using StageKernel::JackpotOption;
using StageKernel::JsonRule_Line;
using StageKernel::ReelOption;
using StageKernel::SymbolFlag;
using StageKernel::SymbolOption;

using StageKernel::JsonRule_Pay;
using StageKernel::PayRule;
using StageKernel::ScatterPayRule;
using StageKernel::WildPayRule;

using StageKernel::ChangeSymbolRule;
using StageKernel::HighlightView;
using StageKernel::JsonRule_Symbol;
using StageKernel::SymbolDicItem;
using StageKernel::SymbolRule;

using StageKernel::BaseHitConf;
using StageKernel::BaseHitEx;
using StageKernel::StageUserState;

// The symbol-role options applied per cell of the first (window) draw, at its end, per cell of the second
// (scrolling strip) draw and at its end.
enum class EnumSymbolRole : int {
    None = 0,
    Base = 1,
    ReelPerOne = 2,
    MultiSeat = 4,
    Stacked = 8,
    Locking = 16,
    Nudging = 32,
    Expanding = 64,
    Change = 128,
    AddSymbol = 256,
    AllWild = 512,
    Base2 = 1024,
    Empty = 2048,
    Collect = 4096,
    Dual = 8192,
    AllinOne = 16384,
    Jackpot = 32768,
    ReelPerOne2 = 65536,
    Dist = 131072,
    SymbolCnt = 262144,
    ForceHit = 524288,
    Base3 = 1048576,
    ForceAppear = 2097152,
};

struct GenOption : StageKernel::GenOption<EnumSymbolRole> {
    // Per reel, extra symbol ids that the free-spin first-draw bag takes once each.
    std::vector<IntArray2D> firstSymbolExt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        StageKernel::GenOption<EnumSymbolRole>::Fields(s, v);
        v("firstSymbolExt", s.firstSymbolExt);
    }
    friend bool operator==(const GenOption&, const GenOption&) = default;
};

using RuleItem = StageKernel::RuleItem<GenOption>;
using Rule = StageKernel::Rule<RuleItem>;
using JsonRule_Engine = StageKernel::JsonRule_Engine<Rule>;

} // namespace Tarvo::StageScene
