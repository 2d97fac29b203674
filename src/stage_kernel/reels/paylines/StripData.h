#pragma once
// One straight piece of a drawn payline, set in the scene with the payline layout: where it starts and
// ends in the payline canvas's anchored coordinates, and which strip sprite draws it.

#include <vector>

#include "engine/base/Math.h"
#include "engine/object/FieldCodec.h"

namespace Tarvo::StageKernel {

// The slope of a piece: a descending (D) and an ascending (U) sprite per slope in degrees, and the flat
// one. The value indexes the payline drawing's list of strip sprites.
enum class StripAngle : int {
    Normal = 0,
    D30 = 1,
    U30 = 2,
    D45 = 3,
    U45 = 4,
    D60 = 5,
    U60 = 6,
    D37 = 7,
    U37 = 8,
    D67 = 9,
    U67 = 10,
    D18 = 11,
    U18 = 12,
    D54 = 13,
    U54 = 14,
    D24 = 15,
    U24 = 16,
    D31 = 17,
    U31 = 18,
    ERROR = 255,
};

struct StripData {
    engine::Vector2 startPosition{};
    engine::Vector2 endPosition{};
    StripAngle angle = StripAngle::Normal;
};

// One payline for the payline builder: per reel, the strips of the plain look and of the hit look.
struct LineData {
    std::vector<std::vector<StripData>> normalStrips;
    std::vector<std::vector<StripData>> hitStrips;
    engine::Color color{}; // red, green, blue, alpha
};

struct LinesData {
    float slotSize = 0;
    float boxSize = 0;
    std::vector<LineData> lines;
};

} // namespace Tarvo::StageKernel

template <>
struct engine::RecordFields<Tarvo::StageKernel::StripData> {
    static void Fields(FieldTable<Tarvo::StageKernel::StripData>& f) {
        using S = Tarvo::StageKernel::StripData;
        f.Field("startPosition", &S::startPosition).Field("endPosition", &S::endPosition).Field("angle", &S::angle);
    }
};
