#pragma once
// A scratch folder for one test, named after the process and the running test, removed with everything
// in it when the test ends.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

// One folder name per process and running test: a typed or value-parameterised test's name holds a
// "/", which would leave an empty parent folder behind in the temp folder for every run.
inline std::string ScratchName(const std::string& prefix, bool withSuite = false) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + std::to_string(::getpid()) + "-";
    if (info == nullptr) {
        name += "scratch";
    } else {
        name += withSuite ? std::string(info->test_suite_name()) + "-" + info->name() : std::string(info->name());
    }
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& prefix = "tarvo") {
        path = std::filesystem::temp_directory_path() / ScratchName(prefix);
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
