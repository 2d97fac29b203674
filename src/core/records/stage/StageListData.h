#pragma once
// One stage of the lobby's list (game data "stageInfo").

#include <cstdint>
#include <optional>
#include <vector>

#include "core/records/stage/AssetBundleInfo.h"

namespace Tarvo::Lib {

struct StageListData {
    int sNo = 0;
    int line = 0;
    int unLockLev = 0; // level that unlocks the stage
    int sNextExp = 0;  // stage experience step; a new stage record starts with twice this
    int capacity = 0;
    int maxLev = 0;
    std::vector<std::int64_t> jpCoin;
    int state = 0;
    std::optional<AssetBundleInfo> bundle;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("sNo", s.sNo), v("line", s.line), v("unLockLev", s.unLockLev), v("sNextExp", s.sNextExp);
        v("capacity", s.capacity), v("maxLev", s.maxLev), v("jpCoin", s.jpCoin), v("state", s.state);
        v("bundle", s.bundle);
    }
    friend bool operator==(const StageListData&, const StageListData&) = default;
};

} // namespace Tarvo::Lib
