#pragma once
// The global store of a fresh engine with the in-app server on its object, and every error report that
// reaches the error channel.

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "game_server/dispatcher/LocalHandler.h"

namespace Tarvo::Lib::testing {

class LocalHandlerFixture : public GlobalDataFixture {
protected:
    // Made on first use, so a test can fill the live records before the server copies them.
    LocalHandler& server() {
        if (!server_) server_ = gd().gameObject()->AddComponent<LocalHandler>();
        return *server_.get();
    }
    void Send(int act) {
        gd().actID = act;
        EventBag::Invoke(EnumEvent::EvNet_Send);
    }
    [[nodiscard]] std::vector<std::string> reports() const { return errors_.reports(); }

    ErrorCapture errors_;
    engine::Ref<LocalHandler> server_;
};

} // namespace Tarvo::Lib::testing
