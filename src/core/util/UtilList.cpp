#include "core/util/UtilList.h"

#include "engine/base/Clock.h"

namespace Tarvo::Lib {

int UtilList::ShuffleSeed() {
    const auto ms = engine::Clock::UtcNowMs() % 1000;
    return static_cast<int>(ms < 0 ? ms + 1000 : ms);
}

} // namespace Tarvo::Lib
