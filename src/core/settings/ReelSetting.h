/*
 * Collects the reel times and one integer unit, all zero until filled, for visiting by name.
 */
#pragma once
// Reel timing.

#include <cstdint>

namespace Tarvo::Lib {

struct ReelSetting {
    float autoSpinTi = 0;
    float autoSpinNoHitTi = 0;
    float hitLineBlinkTi = 0;
    int slotOrderUnit = 0;
    float nudgingTi = 0;
    float gatherSymbolTi = 0;
    float gatherTextTi = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("autoSpinTi", s.autoSpinTi), v("autoSpinNoHitTi", s.autoSpinNoHitTi), v("hitLineBlinkTi", s.hitLineBlinkTi);
        v("slotOrderUnit", s.slotOrderUnit), v("nudgingTi", s.nudgingTi), v("gatherSymbolTi", s.gatherSymbolTi);
        v("gatherTextTi", s.gatherTextTi);
    }
    // Times compare exactly, so a value rounded on its way through another form makes two records
    // unequal.
    friend bool operator==(const ReelSetting&, const ReelSetting&) = default;
};

} // namespace Tarvo::Lib
