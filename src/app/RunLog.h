#pragma once
// Where the game's log lines go while `tarvo play` runs: every line into tarvo.log in the home folder,
// and warnings and errors (every line with `verbose`) to standard error, so the terminal shows the game.

#include <cstdio>
#include <mutex>
#include <string>

#include "engine/base/Log.h"

namespace Tarvo::App {

class RunLog {
public:
    explicit RunLog(bool verbose);
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Appends from now on to `path` (a file past 16 MiB becomes `path`.1 first); the reason when it cannot
    // be opened (lines then go to standard error only).
    [[nodiscard]] std::string OpenFile(const std::string& path);

private:
    void Write(const std::string& text, const std::string& stack, engine::LogType type);

    const bool verbose_;
    const bool echoBefore_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    engine::Log::HookId hook_ = 0;
};

} // namespace Tarvo::App
