#pragma once
// The stage tuning that the stage act handlers read from the stage info document.

#include <cstdint>

#include "core/records/stage/StageRefBonus.h"
#include "core/records/stage/StageRefPlot.h"
#include "core/records/stage/StageRefPlotFervo.h"

namespace Tarvo::Lib {

struct StageRef {
    StageRefPlot plot;
    StageRefPlotFervo plotFervo;
    StageRefBonus bonus;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("plot", s.plot), v("plotFervo", s.plotFervo), v("bonus", s.bonus);
    }
    friend bool operator==(const StageRef&, const StageRef&) = default;
};

} // namespace Tarvo::Lib
