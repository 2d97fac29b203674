#pragma once
// A store for the lobby act tests: ready or not, its catalogue, and a record of the initialisations asked
// for and of the transactions the game finished.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PurchaseService.h"

namespace Tarvo::Lib::testing {

struct ActStore : platform::PurchaseService {
    bool ready = true;
    int initializations = 0;
    std::vector<platform::StoreProduct> catalogue;
    std::vector<std::string> finished;
    void Initialize(platform::PurchaseListener) override { ++initializations; }
    bool IsInitialized() const override { return ready; }
    std::optional<platform::StoreProduct> Product(const std::string& id) const override {
        for (const platform::StoreProduct& p : catalogue) {
            if (p.id == id) return p;
        }
        return std::nullopt;
    }
    std::vector<platform::StoreProduct> Products() const override { return {}; }
    void Purchase(const std::string&) override {}
    void RestoreTransactions(std::function<void(bool)>) override {}
    void FinishTransaction(const std::string& id) override { finished.push_back(id); }

    // Installs a fresh store as the game's; the caller puts the default back with Uninstall.
    static ActStore& Install() {
        auto owned = std::make_unique<ActStore>();
        ActStore& store = *owned;
        platform::PurchaseService::SetCurrent(std::move(owned));
        return store;
    }
    static void Uninstall() { platform::PurchaseService::SetCurrent(nullptr); }
};

} // namespace Tarvo::Lib::testing
