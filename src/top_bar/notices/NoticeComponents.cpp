#include "top_bar/notices/NoticeComponents.h"

#include "top_bar/notices/TopBarNotices.h"

namespace Tarvo::Top {

void RegisterNoticeComponents(engine::ComponentRegistry& registry) { RegisterTopBarNotices(registry); }

} // namespace Tarvo::Top
