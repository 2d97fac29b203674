#include "core/store/SendAct.h"

#include "core/events/ActId.h"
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

void SendActsAfterBatch(GlobalData& store) {
    if (store.waitServer) {
        store.waitServer = false;
        SendAct(store, kActBetClass);
    }
    if (store.levUp) {
        store.levUp = false;
        store.buLevUp = true;
        SendAct(store, kActLevelUp);
    }
    if (store.bsLevUp) {
        store.bsLevUp = false;
        SendAct(store, kActStageLevelUp);
    }
}

void SettleBatchForLevelUp(GlobalData& store, bool batchOpen) {
    if (batchOpen) SendAct(store, kActSpinBatch);
    else SendActsAfterBatch(store);
}

} // namespace Tarvo::Lib
