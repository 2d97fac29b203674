/*
 * Keeps the room and marquee times with one integer count, all zero until filled.
 */
#pragma once
// Machine-room players and the marquee.

#include <cstdint>

namespace Tarvo::Lib {

struct SocialSetting {
    float updateTi = 0;
    float removeTi = 0;
    float mateRemoveTi = 0;
    float mateOutTi = 0;
    float lastSpTi = 0;
    int socialCnt = 0;
    float marqueeTi = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        // The keys are separate strings, so renaming a member leaves its key unchanged and data
        // stored under that key still matches.
        v("updateTi", s.updateTi), v("removeTi", s.removeTi), v("mateRemoveTi", s.mateRemoveTi);
        v("mateOutTi", s.mateOutTi), v("lastSpTi", s.lastSpTi), v("socialCnt", s.socialCnt);
        v("marqueeTi", s.marqueeTi);
    }
    friend bool operator==(const SocialSetting&, const SocialSetting&) = default;
};

} // namespace Tarvo::Lib
