#include "shared_ui/debug/LogScript.h"

#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "shared_ui/debug/DebugComponents.h"

namespace Tarvo::Lib {

void LogScript::Start() {
    if (engine::GameObject* view = logView.get()) logText = view->GetComponent<engine::Text>();
    engine::GameObject* panel = scrollLog.get();
    isShowing = panel && panel->activeSelf();
}

void LogScript::Log(const std::string& tag, const std::string& message) {
    const std::string line = tag.empty() ? message : "[" + tag + "]: " + message;
    engine::Log::Info(line);
    engine::Text* label = logText.get();
    if (!label) return;
    // "hh:mm:ss": the hour on the twelve-hour dial.
    const engine::DateTime now = engine::Clock::LocalNow();
    const int hour = now.hour % 12 == 0 ? 12 : now.hour % 12;
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", hour, now.minute, now.second);
    label->SetText(label->text() + "\n[" + stamp + "]::" + line);
}

void LogScript::ShowHideLog() {
    isShowing = !isShowing;
    if (engine::GameObject* panel = scrollLog.get()) panel->SetActive(isShowing);
}

void LogScript::ClearLog() {
    if (engine::Text* label = logText.get()) label->SetText({});
}

void LogScript::AddEnter() {
    if (engine::Text* label = logText.get()) label->SetText(label->text() + "\n");
}

void RegisterLogScript(engine::ComponentRegistry& registry) {
    registry.Register<LogScript>("LogScript", [](engine::ComponentBuilder<LogScript>& b) {
        b.Field("scrollLog", &LogScript::scrollLog).Field("logView", &LogScript::logView);
        b.Method("ShowHideLog", &LogScript::ShowHideLog)
            .Method("ClearLog", &LogScript::ClearLog)
            .Method("AddEnter", &LogScript::AddEnter);
    });
}

} // namespace Tarvo::Lib
