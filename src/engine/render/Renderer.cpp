/*
 * Keeps a renderer's sorting layer as a name, translating to and from an index through
 * SortingLayer, and manages a material list whose first entry may become the renderer's own
 * instance. One flag records that state: material() sets it, the shared setters clear it and
 * EditSharedMaterial leaves it as it is. WorldBoundsOfRect turns a local rectangle into the world
 * box that concrete renderers report as their bounds.
 */
#include "engine/render/Renderer.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {

// IndexOf gives -1 for an unknown name; the clamp turns that into 0, the first layer of the list.
int Renderer::sortingLayerIndex() const { return std::max(0, SortingLayer::IndexOf(sortingLayerName_)); }

bool Renderer::SetSortingLayerIndex(int index) {
    std::string name = SortingLayer::NameOf(index);
    if (name.empty()) return false;
    sortingLayerName_ = std::move(name);
    return true;
}

void Renderer::SetSharedMaterials(const std::vector<Material>& materials) {
    materials_ = materials;
    // With the flag cleared, the next material() call copies and renames the first material again.
    ownMaterial_ = false;
}

void Renderer::SetSharedMaterials(std::vector<Material>&& materials) {
    materials_ = std::move(materials);
    ownMaterial_ = false;
}

const Material& Renderer::sharedMaterial() const {
    static const Material kDefault{"Default", kDefaultSpriteShader, Color::white()};
    return materials_.empty() ? kDefault : materials_.front();
}

void Renderer::SetSharedMaterial(Material material) {
    if (materials_.empty()) materials_.push_back(std::move(material));
    else materials_.front() = std::move(material);
    ownMaterial_ = false;
}

Material& Renderer::material() {
    if (!ownMaterial_) {
        // Copied before the list changes, because sharedMaterial() may refer to the very element
        // replaced below. With an empty list the copy comes from the static default and is named
        // "Default (Instance)".
        Material copy = sharedMaterial();
        copy.name += " (Instance)";
        if (materials_.empty()) materials_.push_back(std::move(copy));
        else materials_.front() = std::move(copy);
        ownMaterial_ = true;
    }
    return materials_.front();
}

Material& Renderer::EditSharedMaterial() {
    if (materials_.empty()) materials_.push_back(sharedMaterial());
    return materials_.front();
}

Bounds WorldBoundsOfRect(const Transform& t, Rect r) {
    const Vector3 corners[4] = {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x + r.width, r.y, 0}),
                                t.TransformPoint({r.x, r.y + r.height, 0}),
                                t.TransformPoint({r.x + r.width, r.y + r.height, 0})};
    // Starts as a zero-size box at the first corner, not at the origin, which would otherwise be
    // included. All four corners count, since under a rotation any of them can be the outermost.
    Bounds b{corners[0], {}};
    for (int i = 1; i < 4; ++i) b.Encapsulate(corners[i]);
    return b;
}

void RegisterRenderer(ComponentRegistry& registry) {
    registry.Register<Renderer>("Renderer", [](ComponentBuilder<Renderer>& b) {
        b.Property<std::string>(
            "sortingLayerName", [](const Renderer& t) { return t.sortingLayerName(); },
            [](Renderer& t, const std::string& v) { t.SetSortingLayerName(v); });
        b.Field("sortingOrder", &Renderer::sortingOrder);
        b.Property<std::vector<Material>>(
            "materials", [](const Renderer& t) { return t.sharedMaterials(); },
            [](Renderer& t, const std::vector<Material>& v) { t.SetSharedMaterials(v); });
    });
}

} // namespace engine
