/*
 * Prints each line to stderr while the echo flag is on, then passes it to the listed hooks on the
 * thread that logged. The hook list sits behind one mutex, and every change to it updates an
 * atomic count and version. Those let Write skip the lock when no hook is listed or when the
 * thread's own copy is current. LogCapture builds on this: it adds a hook that stores lines for
 * later queries, and puts the echo flag back when it ends.
 */
#include "engine/base/Log.h"

#include <execinfo.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct HookEntry {
    Log::HookId id;
    std::shared_ptr<Log::Hook> hook;
};

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}

std::vector<HookEntry>& HookList() {
    static std::vector<HookEntry> hooks;
    return hooks;
}

std::atomic<bool> gEcho{true};
std::atomic<int> gNextHook{1};
// How many hooks are listed: a line with no hook to reach takes no lock, so threads that log on every
// spin do not queue on one another.
std::atomic<std::size_t> gHookCount{0};
// Bumped under the hook mutex at every change of the list. Each thread keeps its own copy of the list
// for the version it saw, so a line takes neither the lock nor a count on shared hook pointers.
std::atomic<std::uint64_t> gHookVersion{1};

// Version 0 is below the first gHookVersion, 1, so a thread's first line with a hook listed builds
// its copy.
struct HookCache {
    std::uint64_t version = 0;
    std::shared_ptr<const std::vector<std::shared_ptr<Log::Hook>>> hooks;
};
thread_local HookCache tHookCache;

// The caller holds HookMutex and has already changed the list, since the new count is read from it
// here.
void HooksChangedLocked() {
    gHookCount.store(HookList().size(), std::memory_order_release);
    gHookVersion.fetch_add(1, std::memory_order_acq_rel);
}

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Error: return "error: ";
    case LogType::Assert: return "assert: ";
    case LogType::Warning: return "warning: ";
    case LogType::Log: return "";
    case LogType::Exception: return "exception: ";
    }
    return "";
}

} // namespace

void Log::Info(std::string_view text) { Write(LogType::Log, text); }
void Log::Warning(std::string_view text) { Write(LogType::Warning, text); }
// Skip 2 drops frame 0, StackTrace, and frame 1, this method, so the text starts at the caller
// when nothing is inlined.
void Log::Error(std::string_view text) { Write(LogType::Error, text, StackTrace(2)); }
void Log::Exception(std::string_view text) { Write(LogType::Exception, text, StackTrace(2)); }
void Log::Assert(std::string_view text) { Write(LogType::Assert, text, StackTrace(2)); }

void Log::Write(LogType type, std::string_view text, std::string_view stack) {
    if (gEcho.load(std::memory_order_relaxed)) {
        std::string line{Prefix(type)};
        line.append(text);
        line.push_back('\n');
        // One write for the whole line, newline included, keeps lines from several threads from
        // mixing within one another.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (gHookCount.load(std::memory_order_acquire) == 0) return;
    HookCache& cache = tHookCache;
    if (cache.version != gHookVersion.load(std::memory_order_acquire)) {
        auto list = std::make_shared<std::vector<std::shared_ptr<Hook>>>();
        std::lock_guard lock(HookMutex());
        list->reserve(HookList().size());
        for (auto& e : HookList()) list->push_back(e.hook);
        cache.hooks = std::move(list);
        // The lock is still held and the version changes only under it, so this number belongs to
        // the list just copied, even if it moved on after the check above.
        cache.version = gHookVersion.load(std::memory_order_relaxed);
    }
    // This line's own hold on the list: a hook may add or remove hooks, or log, while it runs.
    const auto snapshot = cache.hooks;
    if (!snapshot || snapshot->empty()) return;
    const std::string condition{text};
    const std::string stackText{stack};
    for (const auto& h : *snapshot) (*h)(condition, stackText, type);
}

Log::HookId Log::AddHook(Hook hook) {
    std::lock_guard lock(HookMutex());
    const HookId id = gNextHook.fetch_add(1);
    HookList().push_back({id, std::make_shared<Hook>(std::move(hook))});
    HooksChangedLocked();
    return id;
}

// Erasing keeps the order of the rest, and an unknown id changes nothing. A thread already walking
// its snapshot may still call the removed hook for that line.
void Log::RemoveHook(HookId id) {
    std::lock_guard lock(HookMutex());
    auto& hooks = HookList();
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (it->id == id) {
            hooks.erase(it);
            HooksChangedLocked();
            return;
        }
    }
}

Log::Hooks Log::GetHooks() {
    Hooks out;
    std::lock_guard lock(HookMutex());
    for (const auto& e : HookList()) out.list.emplace_back(e.id, e.hook);
    out.echo = gEcho.load();
    return out;
}

// Replaces the whole list but keeps the ids, so an id handed out before GetHooks still removes its
// hook. Hooks added since then are dropped.
void Log::SetHooks(Hooks hooks) {
    std::vector<HookEntry> list;
    for (auto& [id, hook] : hooks.list) list.push_back({id, std::move(hook)});
    {
        std::lock_guard lock(HookMutex());
        // After the swap `list` holds the old entries and is destroyed outside the lock, so a hook
        // whose destructor logs or removes hooks does not deadlock here.
        HookList().swap(list);
        HooksChangedLocked();
    }
    gEcho.store(hooks.echo);
}

void Log::SetEcho(bool echo) { gEcho.store(echo); }
bool Log::Echo() { return gEcho.load(); }

std::string Log::StackTrace(int skip) {
    void* frames[48];
    const int n = backtrace(frames, 48);
    std::string out;
    char** names = backtrace_symbols(frames, n);
    if (!names) return out;
    for (int i = skip; i < n; ++i) {
        out.append(names[i]);
        out.push_back('\n');
    }
    // The strings lie in the same block as the array, so this one free releases them all.
    std::free(names);
    return out;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture(bool silence) : state_(std::make_shared<State>()), prevEcho_(Log::Echo()) {
    if (silence) Log::SetEcho(false);
    // The hook shares the state and does not hold `this`: a line in flight on another thread may
    // still arrive after the destructor has removed the hook.
    auto s = state_;
    id_ = Log::AddHook([s](const std::string& text, const std::string&, LogType type) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back({type, text});
    });
}

// Nested captures must end in reverse order, as each puts back the echo flag it found.
LogCapture::~LogCapture() {
    Log::RemoveHook(id_);
    Log::SetEcho(prevEcho_);
}

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    for (auto& l : state_->lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    for (auto& l : state_->lines)
        if (l.type == type && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogType type) const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (auto& l : state_->lines)
        if (l.type == type) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

} // namespace engine
