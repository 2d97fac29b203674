#include "engine/presentation/PresentationComponents.h"

#include "engine/animation/Animator.h"

#include "engine/audio/AudioClipTable.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/presentation/PresentationFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/SortingGroup.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteSkin.h"
#include "engine/ui/Toggle.h"

namespace engine {

// ---- codecs -----------------------------------------------------------------------------------------

void FieldCodec<Sprite>::Read(Sprite& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name.empty()) {
            out = {};
            return;
        }
        const Sprite* s = SpriteAtlas::Current().Find(name);
        if (!s) {
            ctx.Fail("unknown sprite '" + name + "'");
            return;
        }
        out = *s;
        return;
    }
    auto parsed = ParseSprite(j);
    if (!parsed) {
        ctx.Fail(parsed.error());
        return;
    }
    out = std::move(parsed.value());
}

Json FieldCodec<Sprite>::Write(const Sprite& v, WriteContext&) {
    if (!v.valid()) return nullptr;
    if (const Sprite* s = SpriteAtlas::Current().Find(v.name); s && *s == v) return v.name;
    // A sprite made at run time (a downloaded picture) goes inline.
    Json o = {{"name", v.name},
              {"rect", {v.rect.x, v.rect.y, v.rect.width, v.rect.height}},
              {"pivot", {v.pivot.x, v.pivot.y}},
              {"pixelsPerUnit", v.pixelsPerUnit},
              {"border", {v.border.left, v.border.bottom, v.border.right, v.border.top}}};
    if (!v.texture.empty()) o["texture"] = v.texture;
    return o;
}

void FieldCodec<AudioClip>::Read(AudioClip& out, const Json& j, LoadContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        out = {};
        return;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        const AudioClip* c = AudioClipTable::Current().Find(name);
        if (!c) {
            ctx.Fail("unknown clip '" + name + "'");
            return;
        }
        out = *c;
        return;
    }
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("length") ||
        !j["length"].is_number() || j["length"].get<double>() < 0) {
        ctx.Fail("expected a clip name or {\"name\", \"length\"}, found " + j.dump());
        return;
    }
    out = {};
    out.name = j["name"].get<std::string>();
    out.length = j["length"].get<float>();
}

Json FieldCodec<AudioClip>::Write(const AudioClip& v, WriteContext&) {
    if (!v.valid()) return nullptr;
    if (const AudioClip* c = AudioClipTable::Current().Find(v.name); c && *c == v) return v.name;
    return {{"name", v.name}, {"length", v.length}};
}

void FieldCodec<Rect>::Read(Rect& out, const Json& j, LoadContext& ctx) {
    float f[4] = {out.x, out.y, out.width, out.height};
    if (detail::ReadFloats(j, f, 4, ctx)) out = {f[0], f[1], f[2], f[3]};
}

Json FieldCodec<Rect>::Write(const Rect& v, WriteContext&) { return detail::WriteVec({v.x, v.y, v.width, v.height}); }

// ---- registration -----------------------------------------------------------------------------------

namespace {

template <class T, class M>
void Prop(ComponentBuilder<T>& b, const char* name, M (T::*get)() const, void (T::*set)(M)) {
    b.template Property<M>(name, [get](const T& t) { return (t.*get)(); }, [set](T& t, const M& v) { (t.*set)(v); });
}

void RegisterTransforms(ComponentRegistry& r) {
    // The loader registers the plain transform on its first build; rect transforms need it first.
    r.Register<Transform>("Transform", [](ComponentBuilder<Transform>& b) {
        Prop(b, "position", &Transform::localPosition, &Transform::SetLocalPosition);
        Prop(b, "rotation", &Transform::localRotation, &Transform::SetLocalRotation);
        Prop(b, "scale", &Transform::localScale, &Transform::SetLocalScale);
    });
    r.Register<RectTransform>(
        "RectTransform",
        [](ComponentBuilder<RectTransform>& b) {
            Prop(b, "anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
            Prop(b, "anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
            Prop(b, "pivot", &RectTransform::pivot, &RectTransform::SetPivot);
            Prop(b, "sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
            Prop(b, "anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
        },
        "Transform");
}

void RegisterRenderers(ComponentRegistry& r) {
    r.Register<Renderer>("Renderer", [](ComponentBuilder<Renderer>& b) {
        b.Property<std::string>("sortingLayerName", [](const Renderer& t) { return t.sortingLayerName(); },
                                [](Renderer& t, const std::string& v) { t.SetSortingLayerName(v); });
        b.Field("sortingOrder", &Renderer::sortingOrder);
        b.Property<std::vector<Material>>("materials", [](const Renderer& t) { return t.sharedMaterials(); },
                                          [](Renderer& t, const std::vector<Material>& v) { t.SetSharedMaterials(v); });
    });
    r.Register<SpriteRenderer>(
        "SpriteRenderer",
        [](ComponentBuilder<SpriteRenderer>& b) {
            b.Property<SpriteDrawMode>("drawMode", [](const SpriteRenderer& t) { return t.drawMode(); },
                                       [](SpriteRenderer& t, const SpriteDrawMode& v) { t.SetDrawMode(v); });
            b.Property<Sprite>("sprite", [](const SpriteRenderer& t) { return t.sprite(); },
                               [](SpriteRenderer& t, const Sprite& v) { t.SetSprite(v); });
            Prop(b, "color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
            Prop(b, "size", &SpriteRenderer::size, &SpriteRenderer::SetSize);
            b.Field("flipX", &SpriteRenderer::flipX).Field("flipY", &SpriteRenderer::flipY);
            b.Field("maskInteraction", &SpriteRenderer::maskInteraction);
        },
        "Renderer");
    r.Register<LineRenderer>(
        "LineRenderer",
        [](ComponentBuilder<LineRenderer>& b) {
            b.Property<std::vector<Vector3>>("positions", [](const LineRenderer& t) { return t.positions(); },
                                             [](LineRenderer& t, const std::vector<Vector3>& v) { t.SetPositions(v); });
            b.Field("startColor", &LineRenderer::startColor).Field("endColor", &LineRenderer::endColor);
            b.Field("startWidth", &LineRenderer::startWidth).Field("endWidth", &LineRenderer::endWidth);
            b.Field("widthMultiplier", &LineRenderer::widthMultiplier);
            b.Field("useWorldSpace", &LineRenderer::useWorldSpace).Field("loop", &LineRenderer::loop);
        },
        "Renderer");
    r.Register<SpriteSkin>(
        "SpriteSkin",
        [](ComponentBuilder<SpriteSkin>& b) {
            b.Field("variants", &SpriteSkin::variants);
            // Read in any key order: the list may come after the chosen variant.
            b.Property<std::string>("meshVariant", [](const SpriteSkin& t) { return t.meshVariant(); },
                                    [](SpriteSkin& t, const std::string& v) {
                                        auto keep = std::move(t.variants);
                                        t.variants.clear();
                                        t.SetMeshVariant(v);
                                        t.variants = std::move(keep);
                                    });
            b.Field("color", &SpriteSkin::color).Field("meshSize", &SpriteSkin::meshSize);
        },
        "Renderer");
    r.Register<SortingGroup>("SortingGroup", [](ComponentBuilder<SortingGroup>& b) {
        b.Field("sortingLayerName", &SortingGroup::sortingLayerName).Field("sortingOrder", &SortingGroup::sortingOrder);
    });
    r.Register<SpriteMask>("SpriteMask", [](ComponentBuilder<SpriteMask>& b) {
        b.Field("sprite", &SpriteMask::sprite).Field("alphaCutoff", &SpriteMask::alphaCutoff);
        b.Property<Vector2>("size", [](const SpriteMask& t) { return t.size(); }, [](SpriteMask& t, const Vector2& v) { t.Resize(v); });
    });
    r.Register<Camera>("Camera", [](ComponentBuilder<Camera>& b) {
        b.Field("orthographic", &Camera::orthographic).Field("orthographicSize", &Camera::orthographicSize);
        b.Field("depth", &Camera::depth).Field("clearFlags", &Camera::clearFlags).Field("backgroundColor", &Camera::backgroundColor);
        b.Field("cullingMask", &Camera::cullingMask).Field("nearClipPlane", &Camera::nearClipPlane);
        b.Field("farClipPlane", &Camera::farClipPlane).Field("useOcclusionCulling", &Camera::useOcclusionCulling);
        b.Field("allowHDR", &Camera::allowHDR).Field("allowMSAA", &Camera::allowMSAA).Field("rect", &Camera::rect);
    });
}

} // namespace

// A friend of Canvas, for its camera reference (read in place so it resolves after the build).
void RegisterCanvas(ComponentRegistry& r) {
    r.Register<Canvas>("Canvas", [](ComponentBuilder<Canvas>& b) {
        b.Field("renderMode", &Canvas::renderMode_).Field("worldCamera", &Canvas::worldCamera_);
        b.Field("sortingOrder", &Canvas::sortingOrder).Field("sortingLayerName", &Canvas::sortingLayerName);
        b.Field("overrideSorting", &Canvas::overrideSorting).Field("planeDistance", &Canvas::planeDistance);
        b.Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
    });
}

namespace {

void RegisterUI(ComponentRegistry& r) {
    RegisterCanvas(r);
    r.Register<CanvasScaler>("CanvasScaler", [](ComponentBuilder<CanvasScaler>& b) {
        b.Field("uiScaleMode", &CanvasScaler::uiScaleMode).Field("scaleFactor", &CanvasScaler::scaleFactor);
        b.Field("referenceResolution", &CanvasScaler::referenceResolution);
        b.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        b.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    });
    r.Register<CanvasGroup>("CanvasGroup", [](ComponentBuilder<CanvasGroup>& b) {
        b.Field("alpha", &CanvasGroup::alpha).Field("interactable", &CanvasGroup::interactable);
        b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts).Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });
    r.Register<Graphic>("Graphic", [](ComponentBuilder<Graphic>& b) {
        Prop(b, "color", &Graphic::color, &Graphic::SetColor);
        b.Field("raycastTarget", &Graphic::raycastTarget).Field("material", &Graphic::material);
    });
    r.Register<Image>(
        "Image",
        [](ComponentBuilder<Image>& b) {
            b.Property<Sprite>("sprite", [](const Image& t) { return t.sprite(); }, [](Image& t, const Sprite& v) { t.SetSprite(v); });
            b.Field("type", &Image::type).Field("fillMethod", &Image::fillMethod).Field("fillOrigin", &Image::fillOrigin);
            b.Field("fillClockwise", &Image::fillClockwise).Field("preserveAspect", &Image::preserveAspect);
            Prop(b, "fillAmount", &Image::fillAmount, &Image::SetFillAmount);
        },
        "Graphic");
    r.Register<Text>(
        "Text",
        [](ComponentBuilder<Text>& b) {
            b.Property<std::string>("text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& v) { t.SetText(v); });
            b.Field("fontSize", &Text::fontSize).Field("font", &Text::font).Field("alignment", &Text::alignment);
            b.Field("lineSpacing", &Text::lineSpacing).Field("richText", &Text::richText);
        },
        "Graphic");
    r.Register<Selectable>("Selectable", [](ComponentBuilder<Selectable>& b) {
        Prop(b, "interactable", &Selectable::interactable, &Selectable::SetInteractable);
        b.Field("targetGraphic", &Selectable::targetGraphic);
    });
    r.Register<Button>("Button", [](ComponentBuilder<Button>& b) { b.Field("onClick", &Button::onClick); }, "Selectable");
    r.Register<Toggle>(
        "Toggle",
        [](ComponentBuilder<Toggle>& b) {
            b.Property<bool>("isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, const bool& v) { t.SetIsOnWithoutNotify(v); });
            b.Field("onValueChanged", &Toggle::onValueChanged).Field("graphic", &Toggle::graphic);
        },
        "Selectable");
}

void RegisterEffects(ComponentRegistry& r) {
    r.Register<ParticleSystem>("ParticleSystem", [](ComponentBuilder<ParticleSystem>& b) {
        using P = ParticleSystem;
        b.Property<P::MainModule>("main", [](const P& p) { return p.main(); }, [](P& p, const P::MainModule& v) { p.main() = v; });
        b.Property<P::EmissionModule>("emission", [](const P& p) { return p.emission(); },
                                      [](P& p, const P::EmissionModule& v) { p.emission() = v; });
        b.Property<P::ShapeModule>("shape", [](const P& p) { return p.shape(); }, [](P& p, const P::ShapeModule& v) { p.shape() = v; });
    });
    r.Register<AudioSource>("AudioSource", [](ComponentBuilder<AudioSource>& b) {
        b.Property<AudioClip>("clip", [](const AudioSource& a) { return a.clip(); }, [](AudioSource& a, const AudioClip& v) { a.SetClip(v); });
        Prop(b, "volume", &AudioSource::volume, &AudioSource::SetVolume);
        b.Field("loop", &AudioSource::loop).Field("mute", &AudioSource::mute).Field("playOnAwake", &AudioSource::playOnAwake);
        b.Field("pitch", &AudioSource::pitch);
        b.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
    });
    r.Register<AudioListener>("AudioListener");
    r.Register<SpawnPool>("SpawnPool", [](ComponentBuilder<SpawnPool>& b) {
        b.Field("poolName", &SpawnPool::poolNameOverride).Field("templates", &SpawnPool::templates);
    });
}

} // namespace

void RegisterPresentationComponents() {
    ComponentRegistry& r = ComponentRegistry::Global();
    RegisterAnimatorComponent();
    RegisterTransforms(r);
    RegisterRenderers(r);
    RegisterUI(r);
    RegisterEffects(r);
}

} // namespace engine
