#include "stage_kernel/hub/SavedLocks.h"

#include <string>

#include "core/base/SharedRandom.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"

namespace Tarvo::StageKernel {

int RedrawLockCell(int symbols, int reel, int cell, int current, const std::function<bool(int)>& allowed,
                   int position) {
    for (int n = 0; n < kLockRedrawLimit && symbols > 0; ++n) {
        const int c = Lib::SharedRandom().Next(symbols);
        engine::Log::Info("newsymbol " + std::to_string(c));
        if (allowed(c)) return c;
    }
    int kept = current;
    for (int c = 0; c < symbols; ++c)
        if (allowed(c)) {
            kept = c;
            break;
        }
    Lib::GlobalData::SendError("while count 100 in ImportLock position " + std::to_string(position) + ", reel " +
                               std::to_string(reel) + ", cell " + std::to_string(cell) + ", " +
                               (kept == current ? "cell left" : "kept symbol " + std::to_string(kept)));
    return kept;
}

} // namespace Tarvo::StageKernel
