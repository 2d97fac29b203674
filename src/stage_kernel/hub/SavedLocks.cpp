#include "stage_kernel/hub/SavedLocks.h"

#include <algorithm>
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

namespace {

bool IsLock(const std::vector<int>& lockSymbols, int c) {
    return std::find(lockSymbols.begin(), lockSymbols.end(), c) != lockSymbols.end();
}

} // namespace

bool RestoreHeldCells(LockGrid& windows, const LockGrid& fixed, int lockSymbol, const std::vector<int>& lockSymbols,
                      int symbols, const std::function<bool(int reel, int symbol)>& allowed) {
    bool held = false;
    for (std::size_t r = 0; r < fixed.size() && r < windows.size(); ++r) {
        auto& window = windows[r];
        const int reel = static_cast<int>(r);
        for (std::size_t k = 0; k < fixed[r].size() && k < window.size(); ++k) {
            if (fixed[r][k] >= 0) {
                window[k] = lockSymbol;
                held = true;
            } else if (window[k] == lockSymbol || IsLock(lockSymbols, window[k])) {
                window[k] = RedrawLockCell(
                    symbols, reel, static_cast<int>(k), window[k], [&](int c) { return allowed(reel, c); }, 1);
            }
        }
    }
    return held;
}

bool RestoreLockedReels(LockGrid& windows, const std::vector<bool>& locked, std::size_t top, int reportCell,
                        int lockSymbol, const std::vector<int>& lockSymbols, int symbols) {
    bool any = false;
    for (std::size_t i = 0; i < locked.size() && i < windows.size(); ++i) {
        auto& window = windows[i];
        if (top >= window.size()) continue;
        if (locked[i]) {
            window[top] = lockSymbol;
            any = true;
        } else if (IsLock(lockSymbols, window[top])) {
            window[top] = RedrawLockCell(
                symbols, static_cast<int>(i), reportCell, window[top], [&](int c) { return !IsLock(lockSymbols, c); },
                2);
        }
    }
    return any;
}

} // namespace Tarvo::StageKernel
