#pragma once
// The big, mega and ultra win screens: thresholds, coin showers, particles and timing.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct BigwinSetting {
    std::vector<int> rate;     // win-to-bet thresholds of the big, mega and ultra levels
    std::vector<int> coinRate; // coin shower rate per win level
    std::vector<int> coinCnt;  // coin shower count per win level
    float coinStartPosition = 0;
    float coinEndPosition = 0;
    float bigParticleRate = 0;
    float bigParticleSpeed = 0;
    float bigParticleAngle = 0;
    float megaParticleRate = 0;
    float megaParticleSpeed = 0;
    float megaParticleAngle = 0;
    float ultraParticleRate = 0;
    float ultraParticleSpeed = 0;
    float ultraParticleAngle = 0;
    bool autoClose = true;         // the win screen closes by itself
    float autoCloseTi = 5;         // seconds before it closes
    float shareTi = 5;             // seconds the share option waits
    int coinAniWait = 0;           // milliseconds after a count-up before its fast play
    std::vector<float> changeTime; // change times of the big, mega and ultra levels
    std::vector<float> skipTime;   // where a skipped win sound jumps to, per win level

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("rate", s.rate), v("coinRate", s.coinRate), v("coinCnt", s.coinCnt);
        v("coinStartPosition", s.coinStartPosition), v("coinEndPosition", s.coinEndPosition);
        v("bigParticleRate", s.bigParticleRate), v("bigParticleSpeed", s.bigParticleSpeed);
        v("bigParticleAngle", s.bigParticleAngle), v("megaParticleRate", s.megaParticleRate);
        v("megaParticleSpeed", s.megaParticleSpeed), v("megaParticleAngle", s.megaParticleAngle);
        v("ultraParticleRate", s.ultraParticleRate), v("ultraParticleSpeed", s.ultraParticleSpeed);
        v("ultraParticleAngle", s.ultraParticleAngle), v("autoClose", s.autoClose), v("autoCloseTi", s.autoCloseTi);
        v("shareTi", s.shareTi), v("coinAniWait", s.coinAniWait), v("changeTime", s.changeTime);
        v("skipTime", s.skipTime);
    }
    // The game data wraps the per-level lists unchecked and names the skip times for the sound.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Unchecked(s.rate), f.Unchecked(s.coinRate), f.Unchecked(s.coinCnt), f.Unchecked(s.changeTime);
        f.Unchecked(s.skipTime, "skipSoundTime");
    }
    friend bool operator==(const BigwinSetting&, const BigwinSetting&) = default;
};

} // namespace Tarvo::Lib
