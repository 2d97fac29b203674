#include "server_link/analytics/UtilAnalytics.h"

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/services/AnalyticsAuthService.h"

namespace Tarvo::Lib {
namespace {

TEST(UtilAnalytics, AnEventCarriesItsCategoryAndOneNamedValue) {
    const auto file = std::filesystem::temp_directory_path() / "tarvo-util-analytics-events.jsonl";
    auto owned = std::make_unique<platform::LocalAnalyticsAuthService>(platform::MainThreadQueue::Shared(),
                                                                       file.string());
    auto* service = owned.get();
    auto previous = platform::AnalyticsAuthService::SetCurrent(std::move(owned));
    UtilAnalytics::SendAnalytics("stage", "spin", "rate", 0.1f);
    UtilAnalytics::SendAnalytics("shop", "buy", "count", 3);
    ASSERT_EQ(service->Unflushed().size(), 2u);
    EXPECT_EQ(platform::LocalAnalyticsAuthService::EventLine(service->Unflushed()[0])
                  .rfind(R"({"name":"spin","params":{"item_category":"stage","rate":0.1})", 0),
              0u);
    const auto& buy = service->Unflushed()[1];
    EXPECT_EQ(buy.parameters.at(1).name, "count");
    EXPECT_EQ(std::get<long long>(buy.parameters.at(1).value), 3);
    platform::AnalyticsAuthService::SetCurrent(std::move(previous));
    std::filesystem::remove(file);
}

} // namespace
} // namespace Tarvo::Lib
