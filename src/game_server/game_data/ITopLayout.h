#pragma once
// What the game data parse asks of the top bar: lay itself out again once the top layout has been read.
// The top bar's component on GlobalData::topObject implements it.

namespace Tarvo::Lib {

class ITopLayout {
public:
    virtual ~ITopLayout() = default;
    virtual void EvTop_Layout() = 0;
};

} // namespace Tarvo::Lib
