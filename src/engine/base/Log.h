#pragma once
// The engine log: info, warning and error lines with hooks that receive every thread's lines.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Numbered as the game's log hook expects them.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
    // condition, stack text, type. Hooks run on the thread that logged, so they must be thread-safe.
    using Hook = std::function<void(const std::string&, const std::string&, LogType)>;
    using HookId = int;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text);
    static void Assert(std::string_view text);
    static void Write(LogType type, std::string_view text, std::string_view stack = {});

    // Hooks are called in the order they were added; removing one from inside a call is safe.
    static HookId AddHook(Hook hook);
    static void RemoveHook(HookId id);

    // Every hook and the echo flag at once, to put back as they were.
    struct Hooks {
        std::vector<std::pair<HookId, std::shared_ptr<Hook>>> list;
        bool echo = true;
    };
    [[nodiscard]] static Hooks GetHooks();
    static void SetHooks(Hooks hooks);

    // Where printed lines go: stderr by default. Tests silence it and read hooks instead.
    static void SetEcho(bool echo);
    [[nodiscard]] static bool Echo();

    // The current call stack as text, one frame a line.
    [[nodiscard]] static std::string StackTrace(int skip = 1);
};

// Collects every line logged while it lives; for tests that check error output.
class LogCapture {
public:
    struct Line {
        LogType type;
        std::string text;
    };
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<Line> Lines() const;
    [[nodiscard]] bool Contains(std::string_view fragment) const;
    [[nodiscard]] bool Contains(LogType type, std::string_view fragment) const;
    [[nodiscard]] int Count(LogType type) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    Log::HookId id_;
    bool prevEcho_;
};

} // namespace engine
