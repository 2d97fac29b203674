/*
 * Plays the part of a store with a catalogue from a setting and purchase outcomes from a script or
 * a setting. Initialize has to finish, through the queue, before a purchase can succeed. Purchase
 * then builds a transaction and either reports it, fails it or parks it as pending until
 * CompletePending or FailPending settles it. Results reach the listener through the guard's queue,
 * never inside the call that caused them.
 */
#include "platform/services/PurchaseService.h"

#include "platform/services/ServiceSlot.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

detail::ServiceSlot<PurchaseService> gSlot;

// Looked up anew for each purchase that has no scripted outcome. An unknown value is logged and
// counts as "succeed".
PurchaseOutcome OutcomeFromSetting() {
    const std::string v = engine::Settings::Get("store_purchase_outcome", "succeed");
    if (v == "fail") return PurchaseOutcome::Fail;
    if (v == "cancel") return PurchaseOutcome::Cancel;
    if (v == "pending") return PurchaseOutcome::Pending;
    if (v != "succeed") engine::Log::Warning("store: unknown store_purchase_outcome \"" + v + "\"; purchases succeed");
    return PurchaseOutcome::Succeed;
}

} // namespace

PurchaseService& PurchaseService::Current() {
    return gSlot.Get([] { return std::make_unique<LocalPurchaseService>(); });
}

std::unique_ptr<PurchaseService> PurchaseService::SetCurrent(std::unique_ptr<PurchaseService> service) {
    return gSlot.Set(std::move(service));
}

LocalPurchaseService::LocalPurchaseService(MainThreadQueue& queue) : guard_(queue) {
    if (auto catalogue = engine::Settings::Get("store_products")) products_ = ParseCatalogue(*catalogue);
}

// Bad entries are skipped one by one, so three products with one broken give a catalogue of two;
// text that is not a JSON array gives an empty one.
std::vector<StoreProduct> LocalPurchaseService::ParseCatalogue(const std::string& json) {
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    std::vector<StoreProduct> out;
    if (!doc.is_array()) {
        engine::Log::Error("store: the setting store_products is not a JSON array of products");
        return out;
    }
    for (const auto& item : doc) {
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) {
            engine::Log::Warning("store: a product without an id in store_products is skipped");
            continue;
        }
        // True when the key is absent or its value passes the given type test. This has to run
        // before the item.value() calls below, which throw on a value of the wrong kind.
        const auto kind = [&](const char* key, bool (nlohmann::json::*is)() const noexcept) {
            const auto it = item.find(key);
            return it == item.end() || ((*it).*is)();
        };
        if (!kind("price", &nlohmann::json::is_string) || !kind("currency", &nlohmann::json::is_string) ||
            !kind("available", &nlohmann::json::is_boolean)) {
            engine::Log::Warning("store: the product " + item["id"].get<std::string>() +
                                 " in store_products has a price, currency or available of the wrong kind and "
                                 "is skipped");
            continue;
        }
        StoreProduct p;
        p.id = item["id"].get<std::string>();
        p.localizedPriceString = item.value("price", std::string());
        p.isoCurrencyCode = item.value("currency", std::string());
        // A product that does not say otherwise can be bought.
        p.availableToPurchase = item.value("available", true);
        out.push_back(std::move(p));
    }
    return out;
}

void LocalPurchaseService::SetProducts(std::vector<StoreProduct> products) { products_ = std::move(products); }

void LocalPurchaseService::Initialize(PurchaseListener listener) {
    // The listener is replaced even when the store has already started. Queued callbacks read
    // listener_ when they run, so they reach the newest one.
    listener_ = std::move(listener);
    if (started_) return;
    started_ = true;
    // While holdInit_ is set, initialisation waits for a direct call to FinishInitialization.
    if (!holdInit_) FinishInitialization();
}

void LocalPurchaseService::FinishInitialization() {
    holdInit_ = false;
    // holdInit_ is already cleared at this point, so a call made before Initialize does nothing
    // now but lets the later Initialize go straight through.
    if (!started_ || initialized_) return;
    if (initFailure_) {
        const auto reason = *initFailure_;
        engine::Log::Warning("store: initialisation failed");
        guard_.Post([this, reason] {
            started_ = false; // a later Initialize may try again
            if (listener_.onInitializeFailed) listener_.onInitializeFailed(reason);
        });
        return;
    }
    // An empty catalogue still initialises: the game must not wait at the title for a store it cannot have.
    if (products_.empty()) engine::Log::Info("store: no products configured (setting store_products)");
    // initialized_ turns true in the queued callback, just before the listener hears of it. A
    // Purchase made before that pump still fails with PurchasingUnavailable.
    guard_.Post([this] {
        initialized_ = true;
        if (listener_.onInitialized) listener_.onInitialized();
    });
}

std::optional<StoreProduct> LocalPurchaseService::Product(const std::string& id) const {
    for (const auto& p : products_)
        if (p.id == id) return p;
    return std::nullopt;
}

// Scripted outcomes are used up first, one per purchase and in the order queued.
PurchaseOutcome LocalPurchaseService::NextOutcome() {
    if (outcomes_.empty()) return OutcomeFromSetting();
    const auto o = outcomes_.front();
    outcomes_.pop_front();
    return o;
}

// Each request is logged, refused ones included. The refusals come before NextOutcome, so they do
// not use up a scripted outcome, and they carry no transaction id.
void LocalPurchaseService::Purchase(const std::string& productId) {
    purchaseLog_.push_back(productId);
    auto found = Product(productId);
    StoreProduct product = found.value_or(StoreProduct{productId, "", "", false, "", ""});
    if (!initialized_) return DeliverFailed(std::move(product), PurchaseFailureReason::PurchasingUnavailable);
    if (!found || !found->availableToPurchase)
        return DeliverFailed(std::move(product), PurchaseFailureReason::ProductUnavailable);

    // The counter keeps ids apart when purchases share a millisecond: at time 5000 with the
    // counter at 7, two in a row become "local-5000-7" and "local-5000-8".
    product.transactionId = "local-" + std::to_string(engine::Clock::UtcNowMs()) + "-" +
                            std::to_string(nextTransaction_++);
    // ordered_json keeps the keys in the order written here.
    nlohmann::ordered_json receipt{
        {"Store", "Local"}, {"TransactionID", product.transactionId}, {"Payload", product.id}};
    product.receipt = receipt.dump();
    switch (NextOutcome()) {
    case PurchaseOutcome::Succeed: return DeliverCompleted(std::move(product));
    case PurchaseOutcome::Fail: return DeliverFailed(std::move(product), PurchaseFailureReason::PaymentDeclined);
    case PurchaseOutcome::Cancel: return DeliverFailed(std::move(product), PurchaseFailureReason::UserCancelled);
    // No callback is posted for a pending purchase; it waits in pending_ under its transaction id.
    case PurchaseOutcome::Pending: pending_[product.transactionId] = product; return;
    }
}

void LocalPurchaseService::DeliverCompleted(StoreProduct product) {
    // An id already in reported_ stops here, so the listener does not hear of the same transaction
    // twice.
    if (!reported_.insert(product.transactionId).second) return;
    // Recorded before the post, so UnfinishedTransactions lists the purchase even before the
    // listener has run.
    unfinished_[product.transactionId] = product;
    guard_.Post([this, product = std::move(product)] {
        if (listener_.onPurchaseCompleted) listener_.onPurchaseCompleted(product);
    });
}

void LocalPurchaseService::DeliverFailed(StoreProduct product, PurchaseFailureReason reason) {
    // A failed purchase must not carry a receipt, though one was already built for declined,
    // cancelled and pending ones. The transaction id stays.
    product.receipt.clear();
    guard_.Post([this, product = std::move(product), reason] {
        if (listener_.onPurchaseFailed) listener_.onPurchaseFailed(product, reason);
    });
}

std::vector<StoreProduct> LocalPurchaseService::UnfinishedTransactions() const {
    std::vector<StoreProduct> out;
    for (const auto& [id, p] : unfinished_) out.push_back(p);
    return out;
}

std::vector<std::string> LocalPurchaseService::PendingTransactions() const {
    std::vector<std::string> out;
    for (const auto& [id, p] : pending_) out.push_back(id);
    return out;
}

// The entry leaves pending_ before delivery, so a second call with the same id returns false. From
// here the purchase takes the same path as one that succeeded at once.
bool LocalPurchaseService::CompletePending(const std::string& transactionId) {
    auto it = pending_.find(transactionId);
    if (it == pending_.end()) return false;
    StoreProduct p = std::move(it->second);
    pending_.erase(it);
    DeliverCompleted(std::move(p));
    return true;
}

// Settles a pending purchase the other way: it is removed and reported with the caller's reason,
// and nothing is added to unfinished_.
bool LocalPurchaseService::FailPending(const std::string& transactionId, PurchaseFailureReason reason) {
    auto it = pending_.find(transactionId);
    if (it == pending_.end()) return false;
    StoreProduct p = std::move(it->second);
    pending_.erase(it);
    DeliverFailed(std::move(p), reason);
    return true;
}

void LocalPurchaseService::RestoreTransactions(std::function<void(bool ok)> done) {
    // Every completed purchase was reported already; consumables have nothing to restore.
    const bool ok = initialized_;
    // ok was read at the time of the call, so a restore requested before initialisation reports
    // false even if the store is ready when the callback runs.
    guard_.Post([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

} // namespace platform
