#include "stage_kernel/hub/HubComeUp.h"

#include <cstddef>

#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/user/User.h"
#include "core/settings/RateSetting.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilTime.h"

namespace Tarvo::StageKernel {

void EnterBoostAnalytics(Lib::GlobalData& gd, int gameId, int roomClass, const std::function<void()>& sendDetail) {
    Lib::BoAnalyticsData& bo = gd.udpBoData;
    if ((bo.oldSno != -1 && bo.oldSno != gameId) || (bo.oldrc != -1 && bo.oldrc != roomClass)) {
        sendDetail();
        const int steps = gd.usr.uLoc.boStep;
        gd.bostepcoins.assign(static_cast<std::size_t>(steps < 0 ? 0 : steps), 0);
    }
    bo.oldSno = gameId;
    bo.oldrc = roomClass;
}

void CheckRatePrompt(Lib::GlobalData& gd) {
    const auto& loc = gd.usr.uLoc;
    if (loc.rateGet) return;
    const int days = Lib::UtilTime::DayDiff(Lib::UtilTime::DayLocal(0), loc.rateDay);
    if (days >= gd.evaluation.minDay) gd.isRateCheck = true;
}

} // namespace Tarvo::StageKernel
