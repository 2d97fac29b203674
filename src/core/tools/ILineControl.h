#pragma once
// The payline display of an engine-v1 stage as the payline tools see it: it takes the list of drawn
// line renderers. The stage's display component implements it, so a scene can bind a tool to it.

#include "engine/object/Ref.h"
#include "engine/render/LineRenderer.h"

#include <vector>

namespace Tarvo::Lib {

class ILineControl {
public:
    virtual ~ILineControl() = default;
    // The drawn lines, in payline order, replacing those it held.
    virtual void SetLines(std::vector<engine::Ref<engine::LineRenderer>> lines) = 0;
};

} // namespace Tarvo::Lib
