/*
 * Builds a popup from its template under the given canvas and returns the popup component found
 * inside it. Both public makers go through Make, which differs between them only in the component
 * type. If the template cannot be instantiated or lacks the component, the failure is reported and
 * a bare object carrying the component is returned instead.
 */
#include "shared_ui/popups/PopupTemplates.h"

#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "shared_ui/popups/CommonPopup.h"
#include "shared_ui/popups/ShutDownPopup.h"

namespace Tarvo::Lib {

template <class T>
T* PopupTemplates::Make(const std::string& path, engine::GameObject* canvas) {
    auto made = engine::SceneLoader::InstantiateResource(path, canvas);
    if (made) {
        if (T* popup = made.value()->GetComponentInChildren<T>(true)) {
            // The title's one backdrop serves every popup, so one closing over another leaves it up.
            if (GlobalData* g = GlobalData::Instance(); g && g->darkBack) popup->darkBack = g->darkBack;
            return popup;
        }
        // The useless instance goes before the fallback is made, so it does not stay on the canvas
        // beside the bare popup.
        engine::Engine::Get().Destroy(made.value());
        GlobalData::SendError("popup template " + path + " holds no " + ShortTypeName(typeid(T)));
    } else {
        GlobalData::SendError("popup template " + path + " not made: " + made.error());
    }
    engine::Log::Warning("popup " + ShortTypeName(typeid(T)) + " made without its look");
    // No template fills the fields here, so popup code has to test its layout references before
    // using them.
    engine::GameObject* bare = engine::GameObject::Create(ShortTypeName(typeid(T)), canvas);
    return bare->AddComponent<T>();
}

CommonPopup* PopupTemplates::MakeCommonPopup(engine::GameObject* canvas, const std::string& path) {
    return Make<CommonPopup>(path, canvas);
}

ShutDownPopup* PopupTemplates::MakeShutDownPopup(engine::GameObject* canvas, const std::string& path) {
    return Make<ShutDownPopup>(path, canvas);
}

} // namespace Tarvo::Lib
