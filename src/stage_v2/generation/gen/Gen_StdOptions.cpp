// The symbol-role options that shape cells and reels: one symbol per reel, stacks, change, fixed cells,
// expansion and all-wild reels. Each advances the option cursor and reads its value row there.

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/store/GlobalData.h"
#include "stage_kernel/gen/GenOptions.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
} // namespace

namespace Opt = StageKernel::GenOptions;

int Gen_Std::WildId() const {
    const auto& wild = sData.jsonRule_Symbol.wildId;
    return wild.empty() ? 0 : wild.front();
}

void Gen_Std::WriteCell(int reel, int cell, int symbol, bool strip) {
    Opt::WriteCell(sData, reel, cell, symbol, strip);
}

void Gen_Std::OnePerReel(int rpos, int spos, bool strip, bool fromUrn, bool belowStart, const char* message,
                         bool withReel, bool withCursor) {
    ++symbolRolePos;
    const auto* rows = strip ? pSymbolRoleSecond_ : pSymbolRoleFirst_;
    int s = rngNo;
    if (Value(rows, s) == -1) return;
    const int st = StripSt(rpos), en = StripEn(rpos);
    if (!belowStart && spos < st) return;
    if (strip && spos > en) return;
    if (!strip && fromUrn && spos > en) return;
    const auto& cells = strip ? sData.pReelSecond[U(rpos)] : sData.pReelFirst[U(rpos)];
    bool overLimit = false;
    s = Opt::OnePerColumn(
        cells, st, spos, s, [&] { return fromUrn ? RNG_First(rpos) : RNG_Second(rpos); }, overLimit);
    if (overLimit) {
        std::string text = message;
        if (withReel) text += ", reel " + std::to_string(rpos);
        if (withCursor) text += ", symbol " + std::to_string(symbolRolePos);
        Lib::GlobalData::SendError(text);
    }
    rngNo = s;
    if (strip) sData.pReelSecond[U(rpos)][U(spos)] = s;
    else WriteCell(rpos, spos, s, false);
}

void Gen_Std::SOpt_ReelPerOne_First(int rpos, int spos) {
    OnePerReel(rpos, spos, false, false, false, "while count 100 in SOpt_ReelPerOne_First position 1", true, true);
}

void Gen_Std::SOpt_ReelPerOneMulti_First(int rpos, int spos) {
    OnePerReel(rpos, spos, false, true, true, "while count 100 in ReelPerOne2_firstend position 1", true, false);
}

void Gen_Std::SOpt_ReelPerOne_Second(int rpos, int spos) {
    OnePerReel(rpos, spos, true, false, false, "while count 100 in SOpt_ReelPerOne_Second position 1", true, false);
}

void Gen_Std::SOpt_ReelPerOneMulti_Second(int rpos, int spos) {
    OnePerReel(rpos, spos, true, false, true, "while count 100 in ReelPerOneMulti_second position 1", false, false);
}

} // namespace Tarvo::StageScene_v2::Play
