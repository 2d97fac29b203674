#pragma once
// The global store with the in-app server on its object, a scripted store, and a record of the acts sent
// (with the request fields as they stood) and of the events raised, for the top bar's tests.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "engine/EngineComponents.h"
#include "engine/ui/UiComponents.h"
#include "game_server/LocalHandlerFixture.h"
#include "platform/services/PurchaseService.h"
#include "top_bar/TopBarComponents.h"

namespace Tarvo::Lib::testing {

// A store that is up, keeps completed purchases unfinished until the game finishes them, and records them.
struct TopBarStore : platform::PurchaseService {
    bool ready = true;
    platform::PurchaseListener listener;
    std::vector<platform::StoreProduct> unfinished;
    std::vector<std::string> finished, purchases;
    void Initialize(platform::PurchaseListener l) override { listener = std::move(l); }
    bool IsInitialized() const override { return ready; }
    std::optional<platform::StoreProduct> Product(const std::string&) const override { return std::nullopt; }
    std::vector<platform::StoreProduct> Products() const override { return {}; }
    void Purchase(const std::string& id) override { purchases.push_back(id); }
    void RestoreTransactions(std::function<void(bool)>) override {}
    void FinishTransaction(const std::string& id) override {
        finished.push_back(id);
        std::erase_if(unfinished, [&](const platform::StoreProduct& p) { return p.transactionId == id; });
    }
    std::vector<platform::StoreProduct> UnfinishedTransactions() const override { return unfinished; }
};

struct SentAct {
    int act = 0, ty = 0;
    std::string productType;
    friend bool operator==(const SentAct&, const SentAct&) = default;
};

class TopBarFixture : public LocalHandlerFixture {
protected:
    TopBarFixture() {
        auto owned = std::make_unique<TopBarStore>();
        store = owned.get();
        platform::PurchaseService::SetCurrent(std::move(owned));
        (void)EventBag::Instance();
        engine::RegisterEngineComponents();
        RegisterTopBarComponents();
        // Before the server: the request fields are read as the requester left them.
        sendId_ = EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            sent.push_back({gd().actID, gd().ty, gd().productType});
        });
    }
    ~TopBarFixture() override {
        EventBag::RemoveListening(EnumEvent::EvNet_Send, sendId_);
        for (const auto& [e, id] : watched_) EventBag::RemoveListening(e, id);
        platform::PurchaseService::SetCurrent(nullptr);
    }

    // Records each raise of the event in `raised`, in order.
    void Watch(EnumEvent e) {
        watched_.emplace_back(e, EventBag::AddListening(e, [this, e] { raised.push_back(e); }));
    }
    // The in-app server, also as the global store's act handler.
    LocalHandler& Server() {
        const bool made = static_cast<bool>(server_);
        LocalHandler& h = server();
        gd().networkHandler = engine::Ref<INetworkHandler>(&h);
        if (!made) {
            // The server takes EvNet_Send for itself alone: the record goes in front of it again.
            engine::Ref<LocalHandler> ref(&h);
            sendId_ = EventBag::AddListeningEx(EnumEvent::EvNet_Send, [this, ref] {
                sent.push_back({gd().actID, gd().ty, gd().productType});
                if (LocalHandler* s = ref.get()) s->EvNet_Send();
            });
        }
        return h;
    }
    [[nodiscard]] std::vector<int> Acts() const {
        std::vector<int> out;
        for (const SentAct& s : sent) out.push_back(s.act);
        return out;
    }

    TopBarStore* store = nullptr;
    std::vector<SentAct> sent;
    std::vector<EnumEvent> raised;

private:
    EventBag::ListenerId sendId_{};
    std::vector<std::pair<EnumEvent, EventBag::ListenerId>> watched_;
};

} // namespace Tarvo::Lib::testing
