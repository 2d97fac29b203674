#pragma once
// A fresh engine with the global store and the event bus up, for the shared UI's components.

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"

namespace Tarvo::Lib::testing {

class SharedUiFixture : public GlobalDataFixture {
protected:
    SharedUiFixture() {
        (void)gd();
        (void)EventBag::Instance();
    }

    [[nodiscard]] engine::AudioLog& audioLog() { return engine::AudioSystem::Of(e).audioLog(); }
};

} // namespace Tarvo::Lib::testing
