#pragma once
// What every fuzz target shares: a quiet log, a scratch persistent folder of its own, and the input
// as text. A target aborts (a finding) only where the code broke one of its own promises; every
// refused input is fine.

#include "engine/base/Log.h"
#include "engine/object/Application.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzzsupport {

// Once per process: no echo of the many expected errors, and a persistent folder that is not the
// player's (under /dev/shm when there is one: preferences sync on every save).
inline const std::string& Setup() {
    static const std::string dir = [] {
        engine::Log::SetEcho(false);
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        const std::filesystem::path d = base / ("tarvo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        engine::Application::SetPersistentDataPath(d.string());
        return d.string();
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return true;
    }();
    (void)cleanup;
    return dir;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise: print it and abort, so the fuzzer keeps the input.
[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "broken promise: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzzsupport
