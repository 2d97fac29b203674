#include "core/scene/BonusTest.h"

#include "core/events/EventBag.h"

namespace Tarvo::Lib {

void BonusTest::PlayBonus() { EventBag::Trigger(EnumEvent::Ev_StartBonus); }

} // namespace Tarvo::Lib
