#pragma once
// Makes the common popups on the canvas that lives across scene loads (GlobalData::commonCanvas), each
// from its template in the built-in resources or a loaded bundle. A missing or broken template is
// reported by name; the popup is then made without a look, still hears its events and answers them at
// once, so no flow that waits on it is left hanging.

#include <string>

namespace engine {
class GameObject;
}

namespace Tarvo::Lib {

class CommonPopup;
class ShutDownPopup;

class PopupTemplates {
public:
    static constexpr const char* kCommonPopup = "Common/CommonPopup";
    static constexpr const char* kShutDownPopup = "Common/ShutDownPopup";

    // Under `canvas` (the root of the scene without one).
    static CommonPopup* MakeCommonPopup(engine::GameObject* canvas, const std::string& path = kCommonPopup);
    static ShutDownPopup* MakeShutDownPopup(engine::GameObject* canvas, const std::string& path = kShutDownPopup);

private:
    template <class T>
    static T* Make(const std::string& path, engine::GameObject* canvas);
};

} // namespace Tarvo::Lib
