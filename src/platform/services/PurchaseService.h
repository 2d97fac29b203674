#pragma once
// The app-store purchase service: initialise, the catalogue with price texts and currency codes, purchases
// and restore. Results reach the listener through the main-thread queue. LocalPurchaseService stands in
// for the store on this machine: products come from the setting "store_products" and tests script what
// each purchase does (succeed, fail, cancel, stay pending). Main thread only.

#include "platform/services/MainThreadQueue.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

struct StoreProduct {
    std::string id;                   // the store identifier (definition.id)
    std::string localizedPriceString; // "$0.99"
    std::string isoCurrencyCode;      // "USD"
    bool availableToPurchase = true;
    std::string transactionId; // set on a completed purchase
    std::string receipt;       // set on a completed purchase
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

struct PurchaseListener {
    std::function<void()> onInitialized;
    std::function<void(InitializationFailureReason)> onInitializeFailed;
    std::function<void(const StoreProduct&)> onPurchaseCompleted; // once per transaction
    std::function<void(const StoreProduct&, PurchaseFailureReason)> onPurchaseFailed;
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // Starts the initialisation (once); a later call only replaces the listener.
    virtual void Initialize(PurchaseListener listener) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    [[nodiscard]] virtual std::optional<StoreProduct> Product(const std::string& id) const = 0;
    [[nodiscard]] virtual std::vector<StoreProduct> Products() const = 0;
    virtual void Purchase(const std::string& productId) = 0;
    virtual void RestoreTransactions(std::function<void(bool ok)> done) = 0;
    // A completed purchase stays unfinished until the game has credited it and says so here; an
    // unfinished one can be handed to the game again (after a failed credit or a killed process).
    // A store that keeps nothing unfinished takes the defaults.
    virtual void FinishTransaction(const std::string& transactionId) { (void)transactionId; }
    [[nodiscard]] virtual std::vector<StoreProduct> UnfinishedTransactions() const { return {}; }

    // The game's service (a LocalPurchaseService unless a test installs another; nullptr resets).
    static PurchaseService& Current();
    // Installs a service (nullptr: the default again, made on next use); returns the one it replaces.
    static std::unique_ptr<PurchaseService> SetCurrent(std::unique_ptr<PurchaseService> service);
};

enum class PurchaseOutcome { Succeed, Fail, Cancel, Pending };

class LocalPurchaseService : public PurchaseService {
public:
    explicit LocalPurchaseService(MainThreadQueue& queue = MainThreadQueue::Shared());

    void Initialize(PurchaseListener listener) override;
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }
    [[nodiscard]] std::optional<StoreProduct> Product(const std::string& id) const override;
    [[nodiscard]] std::vector<StoreProduct> Products() const override { return products_; }
    void Purchase(const std::string& productId) override;
    void RestoreTransactions(std::function<void(bool ok)> done) override;
    void FinishTransaction(const std::string& transactionId) override { unfinished_.erase(transactionId); }
    [[nodiscard]] std::vector<StoreProduct> UnfinishedTransactions() const override;

    // Script. The catalogue as "store_products" gives it: [{"id":"100co","price":"$99.99","currency":"USD"}].
    static std::vector<StoreProduct> ParseCatalogue(const std::string& json);
    void SetProducts(std::vector<StoreProduct> products);
    // Initialisation that waits until FinishInitialization, or that fails.
    void HoldInitialization() { holdInit_ = true; }
    void FailInitialization(InitializationFailureReason reason) { initFailure_ = reason; }
    void FinishInitialization();
    // What the next purchases do, first in first out; afterwards the setting "store_purchase_outcome"
    // ("succeed", "fail", "cancel", "pending"; default succeed).
    void QueueOutcome(PurchaseOutcome outcome) { outcomes_.push_back(outcome); }
    [[nodiscard]] std::vector<std::string> PendingTransactions() const;
    // Ends a pending purchase; false when no such purchase is pending (each is reported once).
    bool CompletePending(const std::string& transactionId);
    bool FailPending(const std::string& transactionId, PurchaseFailureReason reason);
    [[nodiscard]] const std::vector<std::string>& PurchaseLog() const { return purchaseLog_; }

private:
    PurchaseOutcome NextOutcome();
    void DeliverCompleted(StoreProduct product);
    void DeliverFailed(StoreProduct product, PurchaseFailureReason reason);

    CallbackGuard guard_;
    PurchaseListener listener_;
    std::vector<StoreProduct> products_;
    bool started_ = false;
    bool initialized_ = false;
    bool holdInit_ = false;
    std::optional<InitializationFailureReason> initFailure_;
    std::deque<PurchaseOutcome> outcomes_;
    std::map<std::string, StoreProduct> pending_; // by transaction id
    std::set<std::string> reported_;              // transaction ids already delivered
    // Delivered, not yet finished by the game.
    std::map<std::string, StoreProduct> unfinished_;
    std::vector<std::string> purchaseLog_;
    long long nextTransaction_ = 1;
};

} // namespace platform
