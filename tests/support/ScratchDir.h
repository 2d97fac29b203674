#pragma once
// A scratch folder for one test, named after the process and the running test, removed with everything
// in it when the test ends.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& prefix = "tarvo") {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + (info ? info->name() : "scratch"));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

} // namespace testsupport
