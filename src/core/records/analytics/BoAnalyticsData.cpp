/*
 * Keeps only the store's id and resolves it on every store() call, so copies of a record link to
 * the same store.
 */
#include "core/records/analytics/BoAnalyticsData.h"

#include "core/store/GlobalData.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

void BoAnalyticsData::Init(GlobalData& store) { store_ = store.Id(); }

GlobalData* BoAnalyticsData::store() const { return engine::Ref<GlobalData>::FromId(store_).get(); }

} // namespace Tarvo::Lib
