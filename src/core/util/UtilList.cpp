/*
 * Supplies the clock-based seed with which UtilList's Shuffle starts its fresh generator.
 */
#include "core/util/UtilList.h"

#include "core/base/SharedRandom.h"

namespace Tarvo::Lib {

int UtilList::ShuffleSeed() { return SeedMillisecond(); }

} // namespace Tarvo::Lib
