/*
 * Drives the local store through initialisation, purchases and transaction bookkeeping, with
 * outcomes scripted in advance. Calls on the store only queue their result; the listener hears of
 * it when the test pumps the queue, so the usual rhythm is call, check that nothing was reported,
 * pump, check the report. The fixture records listener calls in counters and lists, while the
 * settings tests build their own store to check where the catalogue and outcome come from and how
 * bad entries are handled.
 */
#include "platform/services/PurchaseService.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

class PurchaseServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two products can be bought, while "old" is listed but marked unavailable, which lets the
        // tests tell a known product that is not for sale from an unknown id. The won sign checks
        // that non-ASCII prices come through unchanged.
        store_.SetProducts(LocalPurchaseService::ParseCatalogue(
            R"([{"id":"100co","price":"$99.99","currency":"USD"},{"id":"5lb","price":"₩1,200","currency":"KRW"},
                {"id":"old","price":"$1","currency":"USD","available":false}])"));
    }
    // Starts the store with a listener that records into the fixture. It does not pump, so each
    // test decides when the result arrives and can look at the state before that.
    void Init() {
        PurchaseListener l;
        l.onInitialized = [this] { ++initialized_; };
        l.onInitializeFailed = [this](InitializationFailureReason) { ++initFailed_; };
        l.onPurchaseCompleted = [this](const StoreProduct& p) { completed_.push_back(p); };
        l.onPurchaseFailed = [this](const StoreProduct& p, PurchaseFailureReason r) { failed_.emplace_back(p.id, r); };
        store_.Initialize(l);
    }
    MainThreadQueue queue_;
    // Must stay below queue_: members are constructed in declaration order and destroyed in
    // reverse, so the store is built on a live queue and goes away before it.
    LocalPurchaseService store_{queue_};
    int initialized_ = 0;
    int initFailed_ = 0;
    std::vector<StoreProduct> completed_;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failed_;
};

TEST_F(PurchaseServiceTest, InitialisesOnThePumpAndKnowsItsCatalogue) {
    Init();
    EXPECT_FALSE(store_.IsInitialized());
    queue_.Pump();
    EXPECT_TRUE(store_.IsInitialized());
    EXPECT_EQ(initialized_, 1);
    const auto p = store_.Product("5lb");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->localizedPriceString, "₩1,200");
    EXPECT_EQ(p->isoCurrencyCode, "KRW");
    EXPECT_FALSE(store_.Product("nope").has_value());
    // The count staying at 1 after another pump shows that the new listener is not told about an
    // initialisation that had already finished.
    Init(); // a second start only swaps the listener
    queue_.Pump();
    EXPECT_EQ(initialized_, 1);
}

TEST_F(PurchaseServiceTest, HeldAndFailedInitialisation) {
    // With the hold in place a pump does not complete the start. FinishInitialization lifts it,
    // and the result still needs a further pump to arrive.
    store_.HoldInitialization();
    Init();
    queue_.Pump();
    EXPECT_FALSE(store_.IsInitialized());
    store_.FinishInitialization();
    queue_.Pump();
    EXPECT_TRUE(store_.IsInitialized());

    engine::LogCapture capture;
    // A separate queue and store, because the fixture's store is already initialised by now.
    MainThreadQueue q;
    LocalPurchaseService failing(q);
    failing.FailInitialization(InitializationFailureReason::AppNotKnown);
    int failedCount = 0;
    PurchaseListener l;
    l.onInitializeFailed = [&](InitializationFailureReason r) {
        EXPECT_EQ(r, InitializationFailureReason::AppNotKnown);
        ++failedCount;
    };
    failing.Initialize(l);
    q.Pump();
    EXPECT_EQ(failedCount, 1);
    EXPECT_FALSE(failing.IsInitialized());
}

TEST_F(PurchaseServiceTest, PurchaseOutcomesTable) {
    Init();
    queue_.Pump();
    // One row per purchase. The reason is compared only when completes is false, so successful
    // rows leave it value-initialised.
    struct Case {
        PurchaseOutcome outcome;
        std::string id;
        bool completes;
        PurchaseFailureReason reason;
    };
    const Case cases[] = {
        {PurchaseOutcome::Succeed, "100co", true, {}},
        {PurchaseOutcome::Fail, "100co", false, PurchaseFailureReason::PaymentDeclined},
        {PurchaseOutcome::Cancel, "5lb", false, PurchaseFailureReason::UserCancelled},
        {PurchaseOutcome::Succeed, "nope", false, PurchaseFailureReason::ProductUnavailable},
        {PurchaseOutcome::Succeed, "old", false, PurchaseFailureReason::ProductUnavailable},
    };
    for (const auto& c : cases) {
        completed_.clear();
        failed_.clear();
        // The outcome is scripted before the call. For "nope" and "old" it is Succeed, yet
        // ProductUnavailable is expected: the catalogue check wins over the script.
        store_.QueueOutcome(c.outcome);
        store_.Purchase(c.id);
        EXPECT_TRUE(completed_.empty() && failed_.empty()) << "nothing is reported inside the call";
        queue_.Pump();
        if (c.completes) {
            ASSERT_EQ(completed_.size(), 1u) << c.id;
            EXPECT_EQ(completed_[0].id, c.id);
            EXPECT_FALSE(completed_[0].transactionId.empty());
            // The receipt's format is left open; it only has to contain the transaction id.
            EXPECT_NE(completed_[0].receipt.find(completed_[0].transactionId), std::string::npos);
        } else {
            ASSERT_EQ(failed_.size(), 1u) << c.id;
            EXPECT_EQ(failed_[0], std::make_pair(c.id, c.reason));
        }
    }
}

TEST_F(PurchaseServiceTest, PurchaseBeforeInitialisationIsUnavailable) {
    // Bought before any listener exists. The failure is still recorded because it is delivered at
    // the pump, by which time Init has supplied the listener. Although the same pump follows Init,
    // the purchase is not upgraded to a success.
    store_.Purchase("100co");
    Init();
    queue_.Pump();
    ASSERT_EQ(failed_.size(), 1u);
    EXPECT_EQ(failed_[0].second, PurchaseFailureReason::PurchasingUnavailable);
}

TEST_F(PurchaseServiceTest, PendingPurchaseIsReportedOnceWhenItCompletes) {
    Init();
    queue_.Pump();
    // Each purchase uses up one scripted outcome, so two are needed for both to stay pending.
    store_.QueueOutcome(PurchaseOutcome::Pending);
    store_.QueueOutcome(PurchaseOutcome::Pending);
    store_.Purchase("100co");
    store_.Purchase("5lb");
    queue_.Pump();
    EXPECT_TRUE(completed_.empty());
    const auto pending = store_.PendingTransactions();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_NE(pending[0], pending[1]);

    EXPECT_TRUE(store_.CompletePending(pending[0]));
    // The first call settled this transaction, so its id is no longer pending and the repeat is
    // refused.
    EXPECT_FALSE(store_.CompletePending(pending[0]));
    EXPECT_TRUE(store_.FailPending(pending[1], PurchaseFailureReason::PaymentDeclined));
    bool restored = false;
    store_.RestoreTransactions([&](bool ok) { restored = ok; });
    queue_.Pump();
    // A second pump gives a duplicate report the chance to show up; the lists must still hold one
    // entry each.
    queue_.Pump();
    ASSERT_EQ(completed_.size(), 1u);
    EXPECT_EQ(completed_[0].transactionId, pending[0]);
    ASSERT_EQ(failed_.size(), 1u);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(store_.PendingTransactions().empty());
    // The log keeps the requested ids in call order, whether the purchase later completed or
    // failed.
    EXPECT_EQ(store_.PurchaseLog(), (std::vector<std::string>{"100co", "5lb"}));
}

TEST(PurchaseServiceSettings, CatalogueAndOutcomeComeFromSettings) {
    // Both settings are in place before the store is built. This test never calls SetProducts or
    // QueueOutcome, so the single product and the cancelled purchase must come from them.
    engine::Settings::Set("store_products", R"([{"id":"2co","price":"$1.99","currency":"USD"}])");
    engine::Settings::Set("store_purchase_outcome", "cancel");
    MainThreadQueue q;
    LocalPurchaseService store(q);
    std::vector<PurchaseFailureReason> reasons;
    PurchaseListener l;
    l.onPurchaseFailed = [&](const StoreProduct&, PurchaseFailureReason r) { reasons.push_back(r); };
    store.Initialize(l);
    q.Pump();
    EXPECT_EQ(store.Products().size(), 1u);
    store.Purchase("2co");
    q.Pump();
    EXPECT_EQ(reasons, std::vector<PurchaseFailureReason>{PurchaseFailureReason::UserCancelled});

    engine::LogCapture capture;
    EXPECT_TRUE(LocalPurchaseService::ParseCatalogue("{not json").empty());
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "store_products"));
}

TEST(PurchaseServiceSettings, AProductWithAValueOfTheWrongKindIsSkippedAndTheRestKept) {
    engine::LogCapture capture;
    // Three entries have a value of the wrong kind: a numeric price for "a", an array as currency
    // for "b" and a string as availability for "c". "d" and "e" stay in their order, and "e" shows
    // that price and currency may be absent and that availability defaults to true.
    const auto products = LocalPurchaseService::ParseCatalogue(
        R"([{"id":"a","price":199},{"id":"b","currency":["USD"]},{"id":"c","available":"yes"},)"
        R"({"id":"d","price":"$0.99","available":false},{"id":"e"}])");
    ASSERT_EQ(products.size(), 2u);
    EXPECT_EQ(products[0].id, "d");
    EXPECT_EQ(products[0].localizedPriceString, "$0.99");
    EXPECT_FALSE(products[0].availableToPurchase);
    EXPECT_EQ(products[1].id, "e");
    EXPECT_TRUE(products[1].availableToPurchase);
    // The trailing space makes the match end at the whole id, so "product a " cannot be met by a
    // longer id that starts with the same letter.
    for (const char* id : {"product a ", "product b ", "product c "})
        EXPECT_TRUE(capture.Contains(engine::LogType::Warning, id)) << id;
}

TEST(PurchaseServiceSettings, CurrentIsReplaceable) {
    auto local = std::make_unique<LocalPurchaseService>();
    // Taken before the move, since ownership passes to SetCurrent and the local pointer is empty
    // afterwards.
    auto* raw = local.get();
    PurchaseService::SetCurrent(std::move(local));
    EXPECT_EQ(&PurchaseService::Current(), raw);
}

} // namespace

namespace {

using namespace platform;

TEST_F(PurchaseServiceTest, ACompletedPurchaseStaysUnfinishedUntilTheGameFinishesIt) {
    Init();
    queue_.Pump();
    store_.QueueOutcome(PurchaseOutcome::Succeed);
    store_.Purchase("100co");
    queue_.Pump();
    ASSERT_EQ(completed_.size(), 1u);
    const std::string id = completed_[0].transactionId;
    ASSERT_EQ(store_.UnfinishedTransactions().size(), 1u);
    EXPECT_EQ(store_.UnfinishedTransactions()[0].transactionId, id);
    EXPECT_EQ(store_.UnfinishedTransactions()[0].receipt, completed_[0].receipt);
    // An id that matches no transaction is ignored and leaves the real one unfinished.
    store_.FinishTransaction("other");
    EXPECT_EQ(store_.UnfinishedTransactions().size(), 1u);
    store_.FinishTransaction(id);
    EXPECT_TRUE(store_.UnfinishedTransactions().empty());

    store_.QueueOutcome(PurchaseOutcome::Fail);
    store_.Purchase("100co");
    queue_.Pump();
    EXPECT_TRUE(store_.UnfinishedTransactions().empty()) << "a failed purchase has nothing to finish";
}

} // namespace
