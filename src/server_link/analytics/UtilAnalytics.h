#pragma once
// Sends one event of the analytics service with its item category and one named value.

#include <string>

namespace Tarvo::Lib {

class UtilAnalytics {
public:
    static constexpr const char* kItemCategory = "item_category"; // the service's standard parameter

    static void SendAnalytics(const std::string& category, const std::string& eventName, const std::string& paramName,
                              float value);
    static void SendAnalytics(const std::string& category, const std::string& eventName, const std::string& paramName,
                              int value);
};

} // namespace Tarvo::Lib
