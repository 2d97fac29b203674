#pragma once
// A fresh engine with the global store and the event bus up, for the shared UI's components.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorReport.h"
#include "core/errors/IErrorChannel.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/GameObject.h"

namespace Tarvo::Lib::testing {

// Keeps the error reports sent; the ring and the watchdog go nowhere.
struct ReportChannel : IErrorChannel {
    std::vector<std::string> reports;
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string& text) override { reports.push_back(text); }
    void ActionStart(EnumActionState, float) override {}
    void ActionExtend(EnumActionState, float) override {}
    void ActionExtendAll(float) override {}
    void ActionFinish(EnumActionState) override {}
    void AbortAll() override {}
};

class SharedUiFixture : public GlobalDataFixture {
protected:
    SharedUiFixture() {
        (void)gd();
        (void)EventBag::Instance();
        InstallErrorChannel(channel);
    }
    ~SharedUiFixture() override { RemoveErrorChannel(channel.get()); }

    std::shared_ptr<ReportChannel> channel = std::make_shared<ReportChannel>();

    [[nodiscard]] engine::AudioLog& audioLog() { return engine::AudioSystem::Of(e).audioLog(); }
};

} // namespace Tarvo::Lib::testing
