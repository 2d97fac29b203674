#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalHandlerFixture.h"
#include "core/settings/BuyItemInfo.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/PaySetting.h"
#include "core/text/UtilLanguage.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::Lib {
namespace {

using testing::LocalHandlerFixture;

// A store that is ready or not, with a fixed catalogue.
struct FakeStore : platform::PurchaseService {
    bool ready = true;
    std::vector<platform::StoreProduct> products;
    void Initialize(platform::PurchaseListener) override {}
    bool IsInitialized() const override { return ready; }
    std::optional<platform::StoreProduct> Product(const std::string& id) const override {
        for (const auto& p : products)
            if (p.id == id) return p;
        return std::nullopt;
    }
    std::vector<platform::StoreProduct> Products() const override { return products; }
    void Purchase(const std::string&) override {}
    void RestoreTransactions(std::function<void(bool)>) override {}
};

class PriceText : public LocalHandlerFixture {
protected:
    PriceText() {
        auto owned = std::make_unique<FakeStore>();
        store = owned.get();
        platform::PurchaseService::SetCurrent(std::move(owned));
        BuyItemSetting coins;
        coins.buy = {Item("c1", "old"), Item("c2", "old"), Item("c3", "old")};
        coins.first = coins.buy;
        PaySetting pay;
        pay.coin = coins;
        gd().sPackBuy.pay = pay;
    }
    ~PriceText() override { platform::PurchaseService::SetCurrent(nullptr); }
    static platform::StoreProduct Product(std::string id, std::string price, std::string currency) {
        platform::StoreProduct p;
        p.id = std::move(id);
        p.localizedPriceString = std::move(price);
        p.isoCurrencyCode = std::move(currency);
        return p;
    }
    static BuyItemInfo Item(std::string code, std::string price) {
        BuyItemInfo i;
        i.code = std::move(code);
        i.price = std::move(price);
        return i;
    }
    [[nodiscard]] std::vector<std::string> Prices() {
        std::vector<std::string> out;
        for (const auto& i : gd().sPackBuy.pay->coin->buy) out.push_back(i.price);
        return out;
    }
    FakeStore* store = nullptr;
};

TEST_F(PriceText, SignOfTheCurrencyAndThePriceFromItsFirstDigit) {
    store->products = {Product("c1", "US$0.99", "USD"), Product("c2", "free", "USD"),
                       Product("c3", "KRW 1,200", "KRW")};
    server().SetPriceStr();
    const std::vector<std::string> prices = Prices();
    EXPECT_EQ(prices[0], UtilLanguage::CurrencyCodeToCurrency("USD") + " 0.99");
    EXPECT_EQ(prices[1], "old") << "a text without digits keeps the old price";
    EXPECT_EQ(prices[2], UtilLanguage::CurrencyCodeToCurrency("KRW") + " 1,200");
    EXPECT_EQ(gd().sPackBuy.pay->coin->first[0].price, prices[0]);
}

TEST_F(PriceText, UnknownProductEndsOnlyItsSetting) {
    store->products = {Product("c1", "$1", "USD"), Product("b1", "$2", "USD")};
    BuyItemSetting boosts;
    boosts.buy = {Item("b1", "old")};
    boosts.first = boosts.buy;
    gd().sPackBuy.pay->boCnt = boosts;
    server().SetPriceStr();
    EXPECT_EQ(Prices(), (std::vector<std::string>{UtilLanguage::CurrencyCodeToCurrency("USD") + " 1", "old", "old"}));
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "set price error, msg"));
    EXPECT_EQ(gd().sPackBuy.pay->boCnt->buy[0].price, UtilLanguage::CurrencyCodeToCurrency("USD") + " 2");
}

TEST_F(PriceText, NothingBeforeTheStoreIsReady) {
    store->ready = false;
    store->products = {Product("c1", "$1", "USD")};
    log_.Clear();
    server().SetPriceStr();
    EXPECT_EQ(Prices(), (std::vector<std::string>{"old", "old", "old"}));
    EXPECT_FALSE(log_.Contains(engine::LogType::Warning, "set price"));
}

} // namespace
} // namespace Tarvo::Lib
