#include "core/store/SendAct.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"

namespace Tarvo::Lib {

void SendAct(GlobalData* store, int act, const ActArgs& args) {
    if (store) {
        store->actID = act;
        if (args.ty) store->ty = *args.ty;
    }
    if (args.raise == ActRaise::NextFrame) EventBag::Trigger(EnumEvent::EvNet_Send);
    else EventBag::Invoke(EnumEvent::EvNet_Send);
}

} // namespace Tarvo::Lib
