#pragma once
// One free-spin choice offered by a scatter of type Select: its spins and the multiplier shown.

#include "core/json/JsonFields.h"

namespace Tarvo::StageKernel {

struct FsSelect {
    int fsCnt = 0;
    float var = 0; // the multiplier shown

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("fsCnt", s.fsCnt), v("var", s.var);
    }
    friend bool operator==(const FsSelect&, const FsSelect&) = default;
};

} // namespace Tarvo::StageKernel
