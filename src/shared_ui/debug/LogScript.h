#pragma once
// An on-screen log panel: each line goes to the engine log and, when the panel has its label, onto the
// label as "[hh:mm:ss]::message" in local time.

#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace Tarvo::Lib {

class LogScript : public engine::Component {
public:
    LogScript() = default;

    engine::Ref<engine::GameObject> scrollLog; // the scrolling panel
    engine::Ref<engine::GameObject> logView;   // holds the label
    engine::Ref<engine::Text> logText;
    bool isShowing = false;

    void Log(const std::string& message) { Log(std::string{}, message); }
    // A tag leads the message as "[tag]: ".
    void Log(const std::string& tag, const std::string& message);
    void ShowHideLog();
    void ClearLog();
    // The headless panel has no scroll position: the new line is the whole of it.
    void AddEnter();

protected:
    void Start() override;
};

} // namespace Tarvo::Lib
