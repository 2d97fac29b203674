#pragma once
// A fresh engine, a preferences file of its own in a temporary folder and a fixed clock for each test of
// the global store. The store itself is made by the test (GlobalData::Instance()) once it has put what it
// needs into the preferences.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "core/errors/ErrorReport.h"
#include "core/store/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "platform/storage/Preferences.h"
#include "support/ScratchDir.h"

namespace Tarvo::Lib::testing {

class GlobalDataFixture : public ::testing::Test {
protected:
    GlobalDataFixture() {
        // The process id keeps two runs of the same test (two checkouts, two test runs) apart.
        dir_ = std::filesystem::temp_directory_path() / testsupport::ScratchName("tarvo-gd", true);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        remover_.dir = dir_;
        OpenPrefs();
        engine::Clock::SetUtc(2026, 12, 27, 10, 30, 0);
        engine::Clock::SetLocalOffsetMinutes(9 * 60);
    }
    ~GlobalDataFixture() override {
        // Before the engine goes: a test's channel may point into its own locals.
        InstallErrorChannel(nullptr);
    }

    // (Re)opens the test's preferences file as the process-wide preferences.
    void OpenPrefs() { platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>(DbPath())); }
    [[nodiscard]] std::string DbPath() const { return (dir_ / "prefs.db").string(); }
    [[nodiscard]] platform::Preferences& prefs() { return platform::Preferences::Current(); }

    [[nodiscard]] GlobalData& gd() { return *GlobalData::Instance(); }

    // The folder goes after the engine: objects that save as they go still find it.
    struct DirRemover {
        std::filesystem::path dir;
        ~DirRemover() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } remover_;
    engine::LogCapture log_;
    engine::Engine e;
    std::filesystem::path dir_;
};

} // namespace Tarvo::Lib::testing
