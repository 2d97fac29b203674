#pragma once
// What stays process-wide, in one list. Everything else belongs to an engine (its objects, time,
// clock advance, random source, shared generator, singletons, systems) and goes with it. Each item
// below can be saved and put back; tests save them all before each test and put them back after it
// (tests/support), so no test resets them by hand.
//
// Saved and put back:
//   engine (added here)
//     "settings overrides"     Settings::Set/Clear values (the environment and settings.json are read anew)
//     "log hooks"              Log::AddHook hooks and the echo flag
//     "current engine"         Engine::Current of the calling thread, which the game's statics reach
//     "clock overrides"        Clock's fixed time and fixed zone
//     "persistent folder"      Application::SetPersistentDataPath
//     "sorting layers"         SortingLayer::SetLayers
//     "environment"            the process environment (TARVO_ settings, locale, TZ)
//   platform (platform::AddProcessItems)
//     "preference store"       Preferences::Current and what a test installed
//     "service doubles"        purchase, rewarded video, Facebook, Google sign-in, device bridge and
//                              analytics services installed by SetCurrent
//     "network reachability"   Reachability::Force
//     "main-thread queue"      callbacks posted to MainThreadQueue::Shared and not yet pumped
//   core (Tarvo::Lib::AddProcessItems)
//     "culture"                Culture::SetCurrent
//     "error channel"          InstallErrorChannel: the one channel of reports and ring lines
//     "error state"            the store's error state that reports reach from any thread
//     "error collectors"       GlobalData's collector addresses (read from the settings again)
//     "store tunables"         GlobalData::networkRetry, maxLogCount, transparentColor, darkColor,
//                              groupHeight
//     "payline finder"         IPaylineStage::SetFinder
//     "text tables"            TextModule's loaded tables and language source
//
// Kept for the whole run, never put back: the engine serial counter (handles of one engine never
// resolve in another) and the log's hook ids; registered component types, scene dump describers,
// feature popups and asset loaders by kind (each registers once, the same in every run, before any
// engine thread loads); the texts' reader of the store's
// language (every store fills in the same one); the settings file as read (read again when the
// overrides are put back); the HTTP client, its temporary file counter and libcurl's
// global start; the shared generator used while no engine runs (seeded from the clock, so nothing
// repeatable draws from it); the save file's write lock; per-thread scratch (the tree walker's
// stacks, error handling depth, number texts, recycled routine frames).
//
// Items that own an object (the preference store, service doubles, queued callbacks) hand it to the
// saved state and start empty, so the next use makes the default; putting back drops what was made
// meanwhile. Main thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ProcessState {
public:
    // Captures an item and returns what puts it back as it was.
    using Restore = std::function<void()>;
    using Save = std::function<Restore()>;

    // Adds an item (the floors above the engine add theirs at start-up); a name already listed is
    // replaced in its place. The engine's own items are always there.
    static void Add(std::string name, Save save);
    static void Remove(const std::string& name);
    [[nodiscard]] static std::vector<std::string> Names();

    class Saved {
    public:
        Saved() = default;
        Saved(Saved&&) = default;
        Saved& operator=(Saved&&) = default;
        Saved(const Saved&) = delete;
        Saved& operator=(const Saved&) = delete;
        // Puts every item back in list order, the engine's first, so an item read from another (the
        // error collectors from the settings) finds it put back; once.
        void Restore();

    private:
        friend class ProcessState;
        std::vector<std::pair<std::string, ProcessState::Restore>> items_;
    };
    // Every item as it stands now, in list order.
    [[nodiscard]] static Saved SaveAll();
};

} // namespace engine
