#include "top_bar/notices/NoticeComponents.h"

#include "top_bar/notices/TopBoosterNotice.h"
#include "top_bar/notices/TopMissionBadge.h"
#include "top_bar/notices/TopPlayerNotices.h"

namespace Tarvo::Top {

void RegisterNoticeComponents(engine::ComponentRegistry& registry) {
    RegisterTopBoosterNotice(registry);
    RegisterTopPlayerNotices(registry);
    RegisterTopMissionBadge(registry);
}

} // namespace Tarvo::Top
