#pragma once
// A fresh engine and global store with the in-app server on the store's object, the events of the lobby
// features recorded by name, and the error reports captured.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UiComponents.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/services/MainThreadPump.h"
#include "platform/services/PurchaseService.h"
#include "title_lobby/TitleLobbyComponents.h"

namespace Tarvo::LobbyScene::testing {

class LobbyFeatureFixture : public Lib::testing::GlobalDataFixture {
protected:
    LobbyFeatureFixture() {
        // Copies of templates keep only registered components.
        engine::RegisterEngineComponents();
        Lib::RegisterTitleLobbyComponents();
        Lib::GlobalData& g = gd();
        g.usr.uInfo.lev = 10;
        g.common.baseLevel = 5; // level factor 10
        g.usr.uInfo.coin = 5000;
        g.enumSceneState = Lib::EnumSceneState::Es_LobbyScene;
        // A store that is ready: the offers open at once.
        platform::MainThreadPump::Install();
        platform::PurchaseService::Current().Initialize({});
    }
    // Made on first use, so a test fills the live record before the server copies it.
    Lib::LocalHandler& server() {
        if (!server_) {
            server_ = gd().gameObject()->AddComponent<Lib::LocalHandler>();
            gd().networkHandler = engine::Ref<Lib::INetworkHandler>(server_.get());
        }
        return *server_.get();
    }
    void Hear(Lib::EnumEvent ev, const std::string& name) {
        Lib::EventBag::AddListening(ev, [this, name] { events.push_back(name); });
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    [[nodiscard]] std::vector<std::string> reports() const { return errors_.reports(); }

    std::vector<std::string> events;
    Lib::testing::ErrorCapture errors_;
    engine::Ref<Lib::LocalHandler> server_;
};

} // namespace Tarvo::LobbyScene::testing
