#include "engine/ProcessState.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "engine/object/Engine.h"
#include "engine/render/SortingLayer.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

extern char** environ;

namespace engine {

namespace {

using Environment = std::map<std::string, std::string>;

Environment ReadEnvironment() {
    Environment env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos) env.emplace(entry.substr(0, eq), entry.substr(eq + 1));
    }
    return env;
}

void WriteEnvironment(const Environment& saved) {
    for (const auto& [key, value] : ReadEnvironment())
        if (!saved.contains(key)) ::unsetenv(key.c_str());
    const Environment now = ReadEnvironment();
    for (const auto& [key, value] : saved) {
        auto it = now.find(key);
        if (it == now.end() || it->second != value) ::setenv(key.c_str(), value.c_str(), 1);
    }
    ::tzset(); // the zone may have been among them
}

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, ProcessState::Save>> items;

    Registry() {
        Put("settings overrides",
            [] { return [saved = Settings::GetOverrides()]() mutable { Settings::SetOverrides(std::move(saved)); }; });
        Put("log hooks", [] { return [saved = Log::GetHooks()]() mutable { Log::SetHooks(std::move(saved)); }; });
        Put("current engine", [] {
            return [saved = Engine::Current()] {
                if (Engine::Current() != saved) (void)Engine::SetCurrent(saved);
            };
        });
        Put("clock overrides", [] { return [saved = Clock::GetOverrides()] { Clock::SetOverrides(saved); }; });
        Put("persistent folder", [] {
            return [saved = Application::PersistentDataPathAsSet()] { Application::SetPersistentDataPath(saved); };
        });
        Put("sorting layers", [] { return [saved = SortingLayer::layers()] { SortingLayer::SetLayers(saved); }; });
        Put("environment", [] { return [saved = ReadEnvironment()] { WriteEnvironment(saved); }; });
    }

    void Put(std::string name, ProcessState::Save save) {
        for (auto& item : items) {
            if (item.first == name) {
                item.second = std::move(save);
                return;
            }
        }
        items.emplace_back(std::move(name), std::move(save));
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

void ProcessState::Add(std::string name, Save save) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.Put(std::move(name), std::move(save));
}

void ProcessState::Remove(const std::string& name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.items, [&name](const auto& item) { return item.first == name; });
}

std::vector<std::string> ProcessState::Names() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (const auto& item : r.items) out.push_back(item.first);
    return out;
}

ProcessState::Saved ProcessState::SaveAll() {
    std::vector<std::pair<std::string, Save>> items;
    {
        Registry& r = TheRegistry();
        std::lock_guard lock(r.mutex);
        items = r.items;
    }
    Saved saved;
    for (auto& [name, save] : items) saved.items_.emplace_back(name, save());
    return saved;
}

void ProcessState::Saved::Restore() {
    for (auto& [name, restore] : items_)
        if (restore) restore();
    items_.clear();
}

} // namespace engine
