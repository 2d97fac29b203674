#pragma once
// What the payline tools need of the running engine-v1 stage: its game id and its payline table
// (`jsonRule_Line.lineNS`, one row per payline holding its row on every reel). The stage's data hub, a
// scene component implementing this, fills the seam when it comes up; until then no stage is running.

#include <functional>
#include <vector>

namespace Tarvo::Lib {

class IPaylineStage {
public:
    virtual ~IPaylineStage() = default;
    [[nodiscard]] virtual int GameId() const = 0;
    [[nodiscard]] virtual std::vector<std::vector<int>>& PaylineTable() = 0;

    // The running stage, looked up afresh on each use (never kept across frames); null when none runs.
    using Finder = std::function<IPaylineStage*()>;
    static void SetFinder(Finder finder);
    [[nodiscard]] static Finder GetFinder();
    [[nodiscard]] static IPaylineStage* Find();
};

} // namespace Tarvo::Lib
