#pragma once
// A result generator of an engine-v2 stage: it draws the next spin's result one spin ahead whenever
// EvGn_Gen is raised. The data hub holds one and the generation folder implements it, so it sits here.

namespace Tarvo::Lib {

class IGen {
public:
    virtual ~IGen() = default;
    // Draws a first window so the reels can build their view; once, right after construction.
    virtual void Init() = 0;
    virtual void EvGn_Gen() = 0;
    // Stops listening to the bus.
    virtual void Destroy() = 0;
};

} // namespace Tarvo::Lib
