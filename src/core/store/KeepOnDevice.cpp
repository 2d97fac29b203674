#include "core/store/KeepOnDevice.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"

namespace Tarvo::Lib {

bool KeepOnDevice(GlobalData* store, KeepWhat what) {
    if (what == KeepWhat::StageAndPlayer) EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    return store && store->SerializeUserData();
}

} // namespace Tarvo::Lib
