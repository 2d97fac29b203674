#include "top_bar/purchase/BuyButton.h"

#include <cstddef>

#include "core/events/EventBag.h"
#include "core/records/user/User.h"
#include "core/settings/BuyItemSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/PaySetting.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "core/store/SendAct.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "game_server/lobby_acts/PurchaseActs.h"
#include "platform/storage/Preferences.h"
#include "top_bar/purchase/ProductTable.h"

namespace Tarvo::Lib {

namespace {

const BuyItemSetting* GroupOf(const GlobalData& gd, int kind) {
    if (!gd.sPackBuy.pay) return nullptr;
    const PaySetting& pay = *gd.sPackBuy.pay;
    const std::optional<BuyItemSetting>* g = nullptr;
    switch (kind) {
    case kGroupCoin: g = &pay.coin; break;
    case kGroupBoost: g = &pay.boCnt; break;
    case kGroupBuyNow: g = &pay.buyNow; break;
    case kGroupTimeOffer: g = &pay.timeOffer; break;
    case kGroupGoldLotto: g = &pay.goldLotto; break;
    case kGroupGoldWheel: g = &pay.goldWheel; break;
    case kGroupLuckyBox: g = &pay.luckyBox; break;
    default: return nullptr;
    }
    return g->has_value() ? &**g : nullptr;
}

int At(const std::vector<int>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0;
}

} // namespace

BuyButton* BuyButton::Current() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<BuyButton>() : nullptr;
}

GlobalData& BuyButton::gd() {
    if (!gData) gData = GlobalData::Instance();
    return *gData.get();
}

void BuyButton::Awake() {
    gData = GlobalData::Instance();
    Connect();
}

void BuyButton::Start() { StartCoroutine(RecreditWhenReady()); }

void BuyButton::Connect() {
    engine::Ref<BuyButton> self(this);
    platform::PurchaseListener listener;
    listener.onPurchaseCompleted = [self](const platform::StoreProduct& p) {
        if (BuyButton* b = self.get()) b->Fulfill(p);
    };
    listener.onPurchaseFailed = [self](const platform::StoreProduct& p, platform::PurchaseFailureReason r) {
        if (BuyButton* b = self.get()) b->Fail(p, r);
    };
    platform::PurchaseService::Current().Initialize(std::move(listener));
}

engine::Routine BuyButton::RecreditWhenReady() {
    while (!RecreditUnfinished()) co_await engine::NextFrame{};
}

bool BuyButton::RecreditUnfinished() {
    if (recredited_) return true;
    GlobalData& g = gd();
    platform::PurchaseService& store = platform::PurchaseService::Current();
    if (!store.IsInitialized() || !g.networkHandler || g.usr.pf == -1) return false;
    recredited_ = true;
    for (const platform::StoreProduct& p : store.UnfinishedTransactions()) {
        if (!p.transactionId.empty() && IsCredited(p.transactionId)) {
            // Credited before the last run ended; only the store's finish was lost.
            if (platform::Preferences::Current().Save()) store.FinishTransaction(p.transactionId);
            continue;
        }
        engine::Log::Info("purchase handed in again: " + p.id);
        Fulfill(p);
    }
    return true;
}

void BuyButton::Fail(const std::optional<platform::StoreProduct>& product, platform::PurchaseFailureReason) {
    if (!product) return;
    gd().currentProduct.reset();
}

void BuyButton::Fulfill(const std::optional<platform::StoreProduct>& product) {
    GlobalData& g = gd();
    if (!product) {
        g.currentProduct.reset();
        return;
    }
    g.purchaseDate = 0;
    EventBag::Trigger(EnumEvent::EvMs_Buy);
    g.currentProduct = product;
    if (product->id.empty()) return;
    const ProductRow* row = FindProduct(product->id);
    if (!row) return;
    if (row->group == kGroupCoin) SetBuyCoin(row->boIdx);
    else if (row->group == kGroupBoost) ChangeBoost(product->id, row->boIdx);
    else Credit(*row);
}

void BuyButton::SetBuyCoin(int id) {
    static const char* kIds[] = {"100co", "50co", "20co", "10co", "5co", "2co"};
    if (id < 0 || id > 5) return;
    Credit(*FindProduct(kIds[id]));
}

void BuyButton::ChangeBoost(const std::string&, int id) {
    static const char* kIds[] = {"100bo", "60bo", "30bo", "15bo", "6bo", "3bo"};
    if (id < 0 || id > 5) return;
    Credit(*FindProduct(kIds[id]));
}

void BuyButton::Credit(const ProductRow& row) {
    GlobalData& g = gd();
    UserLocal& loc = g.usr.uLoc;
    loc.boIdx = row.boIdx;
    loc.boItem = row.group;
    loc.boStamp = UtilTime::BuyStamp();
    const BuyItemSetting* group = GroupOf(g, row.group);
    int digit = -1;
    if (row.slot >= 0) {
        int width = row.width;
        if (width == kWidthBoostCount) width = group ? static_cast<int>(group->buy.size()) : 0;
        const int flags = At(g.usr.uRef.firBuy, row.slot);
        digit = UtilNumber::GetDigit(flags, width, row.position);
        loc.boIsFirst = digit == 0 ? 1 : 0;
    }
    if (row.budget) {
        const auto idx = static_cast<std::size_t>(row.boIdx);
        const std::vector<BuyItemInfo>* list = group ? (digit != 0 ? &group->buy : &group->first) : nullptr;
        if (list && idx < list->size()) {
            const BuyItemInfo& item = (*list)[idx];
            loc.boMaxCoin = item.gCoin;
            if (g.enumSceneState == EnumSceneState::Es_StageScene) {
                loc.boStep = At(item.boStep, g.selectRClass);
                g.boSubStep = At(item.boSubStep, g.selectRClass);
            }
        } else {
            engine::Log::Warning("purchase: the game data lists no item for " + std::string(row.id));
        }
    }
    g.productType = std::string(row.productType);
    Lib::SendAct(g, row.act, {.ty = row.ty});
    if (row.mission) EventBag::Trigger(*row.mission);
}

int BuyButton::FindMoney(const std::string& code, const std::vector<BuyItemInfo>& items) {
    for (const BuyItemInfo& b : items) {
        if (b.code == code) return b.coin;
    }
    return 0;
}

std::optional<BuyItemInfo> BuyButton::FindBoost(const std::string& code, const std::vector<BuyItemInfo>& items) {
    for (const BuyItemInfo& b : items) {
        if (b.code == code) return b;
    }
    return std::nullopt;
}

void StoreButton::Click() {
    if (productId.empty()) return;
    // The store keeps one listener: a stage's price wait may have put an empty one there.
    if (BuyButton* b = BuyButton::Current()) b->Connect();
    platform::PurchaseService::Current().Purchase(productId);
}

void RegisterPurchaseComponents(engine::ComponentRegistry& registry) {
    registry.Register<BuyButton>("BuyButton",
                                 [](engine::ComponentBuilder<BuyButton>& b) { b.Method("Init", &BuyButton::Init); });
    registry.Register<StoreButton>("StoreButton", [](engine::ComponentBuilder<StoreButton>& b) {
        b.Field("productId", &StoreButton::productId);
        b.Method("Click", &StoreButton::Click);
    });
}

} // namespace Tarvo::Lib
