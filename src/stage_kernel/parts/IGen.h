#pragma once
// A result generator of a stage: it draws the next spin's result one spin ahead whenever
// EvGn_Gen is raised. The data hub holds one and each engine's generation folder implements it.

namespace Tarvo::StageKernel {

class IGen {
public:
    virtual ~IGen() = default;
    // Draws a first window so the reels can build their view; once, right after construction.
    virtual void Init() = 0;
    virtual void EvGn_Gen() = 0;
    // Stops listening to the bus.
    virtual void Destroy() = 0;
};

} // namespace Tarvo::StageKernel
