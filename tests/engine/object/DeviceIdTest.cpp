/*
 * Asks the application for its device identifier under different data folders and checks that each
 * folder yields its own lasting one. IdIn points the process-wide data path at a subfolder before
 * each ask, so changing the folder stands for changing the device.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/base/Clock.h"
#include "engine/object/Application.h"
#include "support/ProcessStateGuard.h"

namespace enginetest {
namespace {

class DeviceIdFolders : public ::testing::Test {
protected:
    DeviceIdFolders() {
        // The process id keeps test processes running at once in separate folders.
        root_ = std::filesystem::temp_directory_path() / ("tarvo-device-id-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
    }
    ~DeviceIdFolders() override {
        // The overload taking an error code doesn't throw; an exception leaving a destructor would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string IdIn(const std::string& folder) {
        const std::filesystem::path home = root_ / folder;
        std::filesystem::create_directories(home);
        engine::Application::SetPersistentDataPath(home.string());
        return engine::Application::DeviceUniqueIdentifier();
    }
    testsupport::ProcessStateGuard guard_;
    std::filesystem::path root_;
};

// Two devices whose clocks read the same moment are still two guests to the game web server.
TEST_F(DeviceIdFolders, DevicesStartedAtTheSameMomentGetDifferentIds) {
    engine::Clock::SetUtcMs(1'800'000'000'000);
    const std::string first = IdIn("a");
    engine::Clock::SetUtcMs(1'800'000'000'000);
    const std::string second = IdIn("b");
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
}

TEST_F(DeviceIdFolders, TheIdIsKeptInItsFolderAndMadeAgainOnceRemoved) {
    const std::string made = IdIn("a");
    EXPECT_EQ(IdIn("a"), made);
    // Removing the file must be enough for a new id.
    std::filesystem::remove(root_ / "a" / "device_id");
    EXPECT_NE(IdIn("a"), made);
}

} // namespace
} // namespace enginetest
