#pragma once
// Builds game objects from a scene or template description (JSON) and writes live objects back to one.
//
//   object := {"name": s, "active": b, "tag": s, "layer": n,
//              "transform": {"type": "RectTransform"?, "position": [x,y,z], "rotation": deg, "scale": [x,y,z], ...},
//              "components": [{"type": "Name", "enabled": b, "fields": {...}}],
//              "children": [object...]}
//   scene := {"objects": [object...]}        template := object | {"root": object}
//
// References in fields are {"ref": "Root/child/leaf"} (first segment: a root of the description) with
// "component": "TypeName" for a component. An unknown type or field, a bad value or a reference that
// does not resolve fails the whole build with a message naming the file and the path; nothing of it
// stays and no callback runs. Awake and OnEnable run only once the whole tree stands.

#include "engine/base/Result.h"
#include "engine/object/FieldCodec.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class SceneLoader {
public:
    // One template instance under parent (or at the root of the active scene), woken.
    static Result<GameObject*> Instantiate(const Json& description, const std::string& origin, GameObject* parent);
    static Result<GameObject*> InstantiateText(const std::string& text, const std::string& origin, GameObject* parent);
    // A template by resource path, from the engine's template sources: the built-in resources
    // (<data>/resources/<path>.json), then the loaded bundles (see SceneManager).
    static Result<GameObject*> InstantiateResource(const std::string& path, GameObject* parent);
    // A copy of a live object's subtree (its registered components and their serialized fields).
    // References inside the subtree point into the copy; those outside keep pointing where they did.
    static Result<GameObject*> Instantiate(GameObject* original, GameObject* parent, bool worldPositionStays = false);
    // A copy from a live subtree's description (Describe), kept by a caller that copies one object many
    // times while it stays as it was: the same copy as Instantiate(original) makes.
    static Result<GameObject*> InstantiateDescribed(const Json& description, const std::string& origin,
                                                    GameObject* parent);

    // The description of a live subtree.
    [[nodiscard]] static Json Describe(const GameObject* object);

private:
    friend class SceneManager;
    // The roots of a scene, placed in the given scene and woken; scenes load through the scene manager.
    // beforeWake runs once the description stands and before anything wakes (a single load unloads the
    // old scenes there).
    static Result<std::vector<GameObject*>> BuildScene(const std::string& text, const std::string& origin,
                                                       int sceneHandle, const std::function<void()>& beforeWake = {});
};

} // namespace engine
