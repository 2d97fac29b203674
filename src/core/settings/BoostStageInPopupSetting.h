#pragma once
// Declared with the boost settings; no group fills it.

#include <cstdint>
#include <vector>

#include "core/settings/BoostBoLevItem.h"

namespace Tarvo::Lib {

struct BoostStageInPopupSetting {
    int inCnt = 0;
    std::vector<BoostBoLevItem> boLev;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("inCnt", s.inCnt), v("boLev", s.boLev);
    }
    friend bool operator==(const BoostStageInPopupSetting&, const BoostStageInPopupSetting&) = default;
};

} // namespace Tarvo::Lib
