/*
 * Passes one event to the analytics service with two parameters, the item category and the
 * caller's named value. The value's type picks the overload: 3 goes out as an integer and 3.0f as
 * a float, while a double matches neither better and does not compile.
 */
#include "server_link/analytics/UtilAnalytics.h"

#include "core/json/JsonFloat.h"
#include "platform/services/AnalyticsAuthService.h"

namespace Tarvo::Lib {

void UtilAnalytics::SendAnalytics(const std::string& category, const std::string& eventName,
                                  const std::string& paramName, float value) {
    platform::AnalyticsAuthService::Current().LogEvent(eventName,
                                                       {{kItemCategory, category}, {paramName, JsonFloat(value)}});
}

void UtilAnalytics::SendAnalytics(const std::string& category, const std::string& eventName,
                                  const std::string& paramName, int value) {
    platform::AnalyticsAuthService::Current().LogEvent(
        eventName, {{kItemCategory, category}, {paramName, static_cast<long long>(value)}});
}

} // namespace Tarvo::Lib
