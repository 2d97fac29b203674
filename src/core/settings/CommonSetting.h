#pragma once
// Animation schedules of the top bar, lobby icons and bottom bar.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct CommonSetting {
    int baseLevel = 0; // floor of the level factor
    float lineSpacing = 0;
    std::vector<std::vector<std::vector<int>>> topPlay;
    std::vector<std::vector<float>> topTime;
    std::vector<std::vector<std::vector<int>>> iconPlay;
    std::vector<std::vector<float>> iconTime;
    std::vector<std::vector<int>> bottomPlay;
    std::vector<float> bottomTime;
    float fadeout = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("baseLevel", s.baseLevel), v("lineSpacing", s.lineSpacing), v("topPlay", s.topPlay);
        v("topTime", s.topTime), v("iconPlay", s.iconPlay), v("iconTime", s.iconTime), v("bottomPlay", s.bottomPlay);
        v("bottomTime", s.bottomTime), v("fadeout", s.fadeout);
    }
    // The game data wraps the schedules, each checked against its sizes.
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        f.Checked(s.topPlay), f.Checked(s.topTime), f.Checked(s.iconPlay), f.Checked(s.iconTime);
        f.Checked(s.bottomPlay), f.Checked(s.bottomTime);
    }
    friend bool operator==(const CommonSetting&, const CommonSetting&) = default;
};

} // namespace Tarvo::Lib
