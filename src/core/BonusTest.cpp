#include "core/BonusTest.h"

#include "core/EventBag.h"

namespace Tarvo::Lib {

void BonusTest::PlayBonus() { EventBag::Trigger(EnumEvent::Ev_StartBonus); }

} // namespace Tarvo::Lib
