#pragma once
// The kinds and records that describe a screen's layout for the screen asset setters. They are held in
// the work scene; no operation of the setters reads them.

#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Ref.h"

namespace engine {
class Animator;
class Image;
} // namespace engine

namespace Tarvo::Tool {

enum class SpinbarType : int { None = 0, Color = 1, Sprite = 2 };
enum class TotalbetType : int { FrameMove = 0, TextChange = 1 };
enum class JackpotgaugeType : int { Fill = 0, Move = 1 };
enum class PlotPositionType : int { Left = 0, Upper = 1 };
enum class BonusPageType : int { Change = 0, Repeat = 1, Ani = 2 };
enum class BigBonusFail : int { Count = 0, Object = 1 };
enum class Pivot : int {
    center = 0,
    top = 1,
    bottom = 2,
    left = 3,
    right = 4,
    bottomleft = 5,
    bottomright = 6,
    topleft = 7,
    topright = 8
};

// A bonus screen's level, with the pick and reward kinds of its stage engine.
template <class SelectType, class ResultType>
struct BonusLevel {
    std::vector<engine::Ref<engine::Animator>> startAni;
    std::vector<SelectType> selectTypes;
    std::vector<ResultType> rewardTypes;
    int selectCount = 0, maxCount = 0;
};

template <class SelectType, class ResultType>
struct BigBonusLevel : BonusLevel<SelectType, ResultType> {
    BigBonusFail bigbonusFail = BigBonusFail::Count;
};

template <class SelectType, class ResultType>
struct BonusData {
    BonusPageType pageType = BonusPageType::Change;
    engine::Ref<engine::Image> background;
    std::vector<BonusLevel<SelectType, ResultType>> levels;
    bool HasBigBonus = false;
    BigBonusLevel<SelectType, ResultType> bigBonusLevel;
};

} // namespace Tarvo::Tool
