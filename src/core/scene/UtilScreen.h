#pragma once
// Screen fitting: scenes are authored for one screen shape and widened or moved sideways by the percentages
// that layout tables give for the device's screen ratio. Ratios in the tables are in ninths of the height
// (16 for 16:9); rates are percents, a rate r widening by 1 + r.

#include <vector>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace Tarvo::Lib {

class UtilScreen {
public:
    // Screen width / height.
    [[nodiscard]] static float GetRatio();
    // The width in ninths of the height (16 on a 16:9 screen).
    [[nodiscard]] static float GetUIWidth();
    // The layout column for the ratio: 0 below the first entry or for an empty table, else the last entry
    // not above the ratio (norms ascending, in ninths).
    [[nodiscard]] static int GetRatioIndex(const std::vector<float>& norms, float ratio);
    [[nodiscard]] static float GetLayoutVal(float normval, float nextval, float per);

    // A UI element's horizontal scale becomes 1 + objrate (absolute).
    static void SetLayout(engine::RectTransform* trans, float objrate);
    // A scene object's horizontal scale is multiplied by 1 + objrate.
    static void SetLayout(engine::Transform* trans, float objrate);
    // The interpolated rate, applied only when above 0.
    static void SetLayoutRate(engine::RectTransform* trans, float normrate, float nextrate, float per);
    static void SetLayoutRate(engine::Transform* trans, float normrate, float nextrate, float per);
    // The element's width (its size, not its scale) times 1 + objrate.
    static void SetLayoutUI(engine::RectTransform* trans, float objrate);
    // The interpolated rate, applied whatever its sign.
    static void SetLayoutUI(engine::RectTransform* trans, float normrate, float nextrate, float per);

    // Local x becomes objpos, z 0.
    static void SetLayoutPos(engine::Transform* trans, float objpos);
    // The anchored x times 1 + rate.
    static void SetLayoutPosRate(engine::RectTransform* trans, float rate);
    // Local x grows by (1 + objrate) * diff, z 0; mainobj is not read.
    static void SetLayoutUIPos(engine::RectTransform* trans, engine::RectTransform* mainobj, float objrate, float diff);
    // The anchored x of the element and of each ancestor that is itself a UI element.
    [[nodiscard]] static float GetUiPosition(engine::RectTransform* trans);
    static void SetLayoutPos_old(engine::Transform* trans, float objpos);
    // Forces a 16:9 rendering resolution.
    static void FixScreen();

private:
    [[nodiscard]] static float Rate(float normrate, float nextrate, float per);
};

} // namespace Tarvo::Lib
