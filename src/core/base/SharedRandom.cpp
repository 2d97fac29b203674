#include "core/base/SharedRandom.h"

namespace Tarvo::Lib {

namespace {

engine::SysRandom*& Installed() {
    static engine::SysRandom* rnd = nullptr;
    return rnd;
}

} // namespace

engine::SysRandom& SharedRandom() {
    if (engine::SysRandom* rnd = Installed()) return *rnd;
    static engine::SysRandom builtIn;
    return builtIn;
}

void SetSharedRandom(engine::SysRandom* rnd) { Installed() = rnd; }

} // namespace Tarvo::Lib
