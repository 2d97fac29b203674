#pragma once
// What the stage-400 plot asks of the stage's jackpot: its grades' money, check count, base flags and
// minimum values, the restores from the plot string and from the money array, the refresh of that array,
// the N-step counts, the per-step select counts and the pools' base values. The stage's Jackpot answers
// it; the plot, a floor above, reaches it through the scene's reference.

#include <vector>

namespace Tarvo::StageScene::Play {

class JumboJackpot {
public:
    virtual ~JumboJackpot() = default;

    // One entry per grade, in the jackpot's grade order.
    [[nodiscard]] virtual std::vector<float>& JackpotMoney() = 0;
    [[nodiscard]] virtual int& CheckCount() = 0;
    [[nodiscard]] virtual std::vector<int>& UseBase() = 0;
    [[nodiscard]] virtual std::vector<float>& BaseVal() = 0;

    // The check and appearance counts from the plot string; outside an N-step run, the jackpot count.
    virtual void ImportFirst() = 0;
    // Each grade's current and last value from jackpotMoney, the grade texts refreshed.
    virtual void Import() = 0;
    // jackpotMoney refreshed from the grades, and handed back.
    virtual std::vector<float>& Export() = 0;
    virtual void SetNstep(int count, int jpCount) = 0;
    virtual void SetResultTable(const std::vector<int>& counts) = 0;
    virtual void SetJackpotBaseValue(int tbm, const std::vector<float>& rates) = 0;

protected:
    JumboJackpot() = default;
};

} // namespace Tarvo::StageScene::Play
