#pragma once
// A stage part that the stage start-up initialises once the scene's objects have started.

namespace Tarvo::StageKernel {

class ICommon {
public:
    virtual ~ICommon() = default;
    virtual void Init() = 0;
};

} // namespace Tarvo::StageKernel
