#include "app/RunLog.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Clock.h"

namespace Tarvo::App {

namespace {

constexpr std::uintmax_t kKeepBytes = 16u << 20;

const char* Prefix(engine::LogType type) {
    switch (type) {
    case engine::LogType::Error: return "error: ";
    case engine::LogType::Assert: return "assert: ";
    case engine::LogType::Warning: return "warning: ";
    case engine::LogType::Log: return "";
    case engine::LogType::Exception: return "exception: ";
    }
    return "";
}

} // namespace

RunLog::RunLog(bool verbose) : verbose_(verbose), echoBefore_(engine::Log::Echo()) {
    engine::Log::SetEcho(false);
    hook_ = engine::Log::AddHook(
        [this](const std::string& text, const std::string& stack, engine::LogType type) { Write(text, stack, type); });
}

RunLog::~RunLog() {
    engine::Log::RemoveHook(hook_);
    engine::Log::SetEcho(echoBefore_);
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

std::string RunLog::OpenFile(const std::string& path) {
    // The log lasts from run to run; once it is big the older lines go to one earlier file, so it never
    // fills the disk.
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kKeepBytes && !ec) std::filesystem::rename(path, path + ".1", ec);
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return std::strerror(errno);
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = f;
    return {};
}

void RunLog::Write(const std::string& text, const std::string& stack, engine::LogType type) {
    const std::string line = Prefix(type) + text + "\n";
    const bool toTerminal = verbose_ || type != engine::LogType::Log;
    std::lock_guard lock(mutex_);
    if (toTerminal) std::fputs(line.c_str(), stderr);
    if (!file_) return;
    const engine::DateTime t = engine::Clock::UtcNow();
    std::fprintf(file_, "%04d-%02d-%02d %02d:%02d:%02d.%03d %s", t.year, t.month, t.day, t.hour, t.minute, t.second,
                 t.millisecond, line.c_str());
    if (!stack.empty()) std::fputs(stack.back() == '\n' ? stack.c_str() : (stack + "\n").c_str(), file_);
    std::fflush(file_);
}

} // namespace Tarvo::App
