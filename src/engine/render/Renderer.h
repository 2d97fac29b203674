#pragma once
// The drawing state every renderer shares: enabled (the component flag), sorting layer by name or by
// index into SortingLayer's list, sorting order, and materials. material() makes this renderer's own
// copy of its first material on first use, so a colour set there reaches no other renderer.

#include "engine/base/Bounds.h"
#include "engine/object/Component.h"
#include "engine/render/Material.h"

#include <string>
#include <vector>

namespace engine {

class Renderer : public Component {
public:
    [[nodiscard]] const std::string& sortingLayerName() const { return sortingLayerName_; }
    // An unknown name is kept (it draws in "Default") and reads back as index 0.
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    [[nodiscard]] int sortingLayerIndex() const;
    // False (and nothing changes) when no layer has that index.
    bool SetSortingLayerIndex(int index);
    int sortingOrder = 0;

    [[nodiscard]] const std::vector<Material>& sharedMaterials() const { return materials_; }
    // A copied list reuses this renderer's storage: the reels set their cells' materials on every swap.
    void SetSharedMaterials(const std::vector<Material>& materials);
    void SetSharedMaterials(std::vector<Material>&& materials);
    // The first shared material; a default one when there is none.
    [[nodiscard]] const Material& sharedMaterial() const;
    void SetSharedMaterial(Material material);
    // This renderer's own instance ("<name> (Instance)"), made on first use. The reference stays valid
    // until the materials are set again.
    Material& material();
    [[nodiscard]] bool hasOwnMaterial() const { return ownMaterial_; }
    // The first shared material itself, to change in place without making an instance (a component
    // that put its own material there writes its properties each frame). Adds the default material
    // when there is none. The reference stays valid until the materials are set again.
    Material& EditSharedMaterial();

    // Whether it draws: enabled and on an active object.
    [[nodiscard]] bool isVisible() const { return isActiveAndEnabled(); }
    // The world box it covers.
    [[nodiscard]] virtual Bounds bounds() const = 0;

protected:
    Renderer() = default;

private:
    std::string sortingLayerName_ = "Default";
    std::vector<Material> materials_;
    bool ownMaterial_ = false;
};

// The world box of a local rectangle under a transform.
[[nodiscard]] Bounds WorldBoundsOfRect(const Transform& t, Rect local);

} // namespace engine
