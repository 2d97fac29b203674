#pragma once
// The two ways the anticipation judges whether a bonus or scatter trigger is still possible once a reel
// has landed: "all" (any reel may carry the symbol; the last two reels need two and three symbol reels)
// and "three" (the symbol can appear on three given reels, which must fill in order).

#include <vector>

namespace Tarvo::StageKernel {

struct RuleCheck {
    bool check = false; // the feature can still trigger: checking goes on
    bool hit = false;   // the landed reel's highlight should be lit
};

class IEffectReelRule {
public:
    using Grid = std::vector<std::vector<int>>;
    virtual ~IEffectReelRule() = default;
    // Hit ordinals of the result, one per reel: 0 for a reel without the symbol, else the count of symbol
    // reels so far. The same array each time.
    virtual const std::vector<int>& CheckSpinCount(const Grid& result) = 0;
    [[nodiscard]] virtual RuleCheck Check(int reelID, const Grid& result) const = 0;
};

class AllHighlightRule final : public IEffectReelRule {
public:
    AllHighlightRule(int reel, bool bonus);
    const std::vector<int>& CheckSpinCount(const Grid& result) override;
    [[nodiscard]] RuleCheck Check(int reelID, const Grid& result) const override;

    int reelCount = 0;
    std::vector<int> reelHitCount;
    bool isBonus = false;
};

class ThreeHighlightRule final : public IEffectReelRule {
public:
    ThreeHighlightRule(const std::vector<int>& appear, int reel, bool bonus);
    const std::vector<int>& CheckSpinCount(const Grid& result) override;
    [[nodiscard]] RuleCheck Check(int reelID, const Grid& result) const override;

    int firstReel = 0, secondReel = 0, thirdReel = 0;
    int reelCount = 0;
    std::vector<int> reelHitCount;
    bool isBonus = false;
};

} // namespace Tarvo::StageKernel
