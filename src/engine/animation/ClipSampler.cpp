/*
 * Ties each curve of an animation clip to an object and component under a root, then writes the
 * curve values at a given time. Binding adds one entry per curve to two lists, one for float
 * curves and one for sprite curves, and sampling reads those lists by the clip's own curve index.
 * The lists therefore belong to the stored clip and are cleared together with it. Sending an
 * animation event is separate from this state: it offers a method call to the components of one
 * object.
 */
#include "engine/animation/ClipSampler.h"

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSkin.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Null has two meanings here: the component is missing, or the target is the object itself, which
// has no component. Bind tells them apart by looking at the target as well.
Component* FindTarget(GameObject* go, ClipTarget target) {
    switch (target) {
    case ClipTarget::Transform: return go->transform();
    case ClipTarget::GameObject: return nullptr;
    case ClipTarget::SpriteRenderer: return go->GetComponent<SpriteRenderer>();
    case ClipTarget::Graphic: return go->GetComponent<Graphic>();
    case ClipTarget::Image: return go->GetComponent<Image>();
    case ClipTarget::SpriteSkin: return go->GetComponent<SpriteSkin>();
    case ClipTarget::CanvasGroup: return go->GetComponent<CanvasGroup>();
    }
    return nullptr;
}

const char* TargetName(ClipTarget target) {
    switch (target) {
    case ClipTarget::Transform: return "Transform";
    case ClipTarget::GameObject: return "GameObject";
    case ClipTarget::SpriteRenderer: return "SpriteRenderer";
    case ClipTarget::Graphic: return "Graphic";
    case ClipTarget::Image: return "Image";
    case ClipTarget::SpriteSkin: return "SpriteSkin";
    case ClipTarget::CanvasGroup: return "CanvasGroup";
    }
    return "?";
}

// A weight of 1 or more returns the sampled value itself, so there is no rounding and no
// overshoot. Below that, current 2, sampled 10 and weight 0.25 give 2 + 8 * 0.25 = 4.
float Blend(float current, float sampled, float weight) {
    return weight >= 1 ? sampled : current + (sampled - current) * weight;
}

// Returns a reference, so one call serves to read the channel and another to assign it. Whatever
// is not red, green or blue lands on alpha, which is why Sample asks IsColor first.
float& Channel(Color& c, ClipProperty p) {
    switch (p) {
    case ClipProperty::ColorR: return c.r;
    case ClipProperty::ColorG: return c.g;
    case ClipProperty::ColorB: return c.b;
    default: return c.a;
    }
}

// Position and scale share this mapping because the caller has already picked which vector to
// pass. Properties not named here fall to z.
float& Axis(Vector3& v, ClipProperty p) {
    switch (p) {
    case ClipProperty::PositionX:
    case ClipProperty::ScaleX: return v.x;
    case ClipProperty::PositionY:
    case ClipProperty::ScaleY: return v.y;
    default: return v.z;
    }
}

bool IsColor(ClipProperty p) {
    return p == ClipProperty::ColorR || p == ClipProperty::ColorG || p == ClipProperty::ColorB ||
           p == ClipProperty::ColorA;
}

// The casts are unchecked: target must be the value FindTarget used to get this component. The
// last branch takes Graphic and Image targets alike, so it relies on Image being a Graphic.
void WriteColor(Component* c, ClipTarget target, ClipProperty p, float v, float weight) {
    if (target == ClipTarget::SpriteRenderer) {
        auto* s = static_cast<SpriteRenderer*>(c);
        Color col = s->color();
        Channel(col, p) = Blend(Channel(col, p), v, weight);
        s->SetColor(col);
    } else if (target == ClipTarget::SpriteSkin) {
        auto* s = static_cast<SpriteSkin*>(c);
        // The skin's color is a plain field and is changed in place; the other two kinds need a
        // copy handed back through their setter.
        Channel(s->color, p) = Blend(Channel(s->color, p), v, weight);
    } else {
        auto* g = static_cast<Graphic*>(c);
        Color col = g->color();
        Channel(col, p) = Blend(Channel(col, p), v, weight);
        g->SetColor(col);
    }
}

} // namespace

void SendAnimationEvent(GameObject* go, const Component* sender, const AnimatorEvent& ev) {
    if (!go) return;
    // Stays null for an event without an argument, and that null later selects the InvokeMethod
    // call that passes none.
    nlohmann::json arg;
    switch (ev.argument) {
    case AnimatorEventArgument::Int: arg = ev.intArgument; break;
    case AnimatorEventArgument::Float: arg = ev.floatArgument; break;
    case AnimatorEventArgument::String: arg = ev.stringArgument; break;
    default: break;
    }
    bool handled = false;
    // Handles: a receiver may add or destroy components of the object. Most objects have few, so
    // they go on the stack.
    const auto& components = go->components();
    constexpr std::size_t kInline = 16;
    Ref<Component> inlineList[kInline];
    std::vector<Ref<Component>> heapList;
    Ref<Component>* list = inlineList;
    const std::size_t n = components.size();
    // Up to 16 handles fit on the stack; a 17th component moves the whole list to the heap. The
    // count was taken before the first call, so a component added by a receiver does not get this
    // event.
    if (n > kInline) {
        heapList.assign(components.begin(), components.end());
        list = heapList.data();
    } else {
        for (std::size_t i = 0; i < n; ++i) inlineList[i] = components[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i].get();
        // A handle reads null here once an earlier receiver has destroyed its component.
        if (!c || c == sender) continue;
        // The call stands left of the ||, so it runs even when handled is already true. Swapped
        // around, the first receiver would keep the event from the rest.
        handled = (arg.is_null() ? c->InvokeMethod(ev.function) : c->InvokeMethod(ev.function, arg)) || handled;
    }
    if (!handled) Log::Warning("animation event '" + ev.function + "' on '" + go->Path() + "' has no receiver");
}

void ClipSampler::Bind(std::shared_ptr<const AnimationClip> clip, GameObject* root) {
    // The clip came in by value, so clearing the old binding cannot release it, even if the caller
    // passed this sampler's own clip.
    Unbind();
    clip_ = std::move(clip);
    if (!clip_ || !root) return;
    root_ = root->Id();
    curves_.reserve(clip_->curves().size());
    for (const ClipCurve& c : clip_->curves()) {
        Target t;
        // An empty path means the root itself.
        GameObject* go = c.path.empty() ? root : root->FindChild(c.path);
        Component* comp = go ? FindTarget(go, c.target) : nullptr;
        if (!go || (c.target != ClipTarget::GameObject && !comp)) {
            Log::Warning("clip " + clip_->source() + " on '" + root->Path() + "': no " + TargetName(c.target) +
                         " at '" + c.path + "'");
        } else {
            t.object = go;
            t.component = comp;
        }
        // Added even when nothing was found: Sample pairs entry i with curve i, and leaving one
        // out would shift the later curves onto wrong targets.
        curves_.push_back(t);
    }
    sprites_.reserve(clip_->spriteCurves().size());
    for (const ClipSpriteCurve& c : clip_->spriteCurves()) {
        SpriteTarget t;
        GameObject* go = c.path.empty() ? root : root->FindChild(c.path);
        Component* comp = go ? FindTarget(go, c.target) : nullptr;
        // Unlike a float curve, a sprite curve has to end at a component, so no exception is made
        // for the object target.
        if (!comp) {
            Log::Warning("clip " + clip_->source() + " on '" + root->Path() + "': no " + TargetName(c.target) +
                         " at '" + c.path + "'");
        } else {
            t.component = comp;
            for (const ClipSpriteKey& k : c.keys) {
                // An empty sprite name is a valid key that shows no sprite, so it passes without a
                // warning. An unknown name warns, yet both store a default Sprite to keep the list
                // index equal to the key index.
                const Sprite* s = k.sprite.empty() ? nullptr : SpriteAtlas::Current().Find(k.sprite);
                if (!k.sprite.empty() && !s)
                    Log::Warning("clip " + clip_->source() + ": unknown sprite '" + k.sprite + "'");
                t.sprites.push_back(s ? *s : Sprite{});
            }
        }
        sprites_.push_back(std::move(t));
    }
}

void ClipSampler::Unbind() {
    clip_.reset();
    root_ = {};
    curves_.clear();
    sprites_.clear();
}

// Compares the root by id rather than by pointer, so no pointer to it has to be kept. A null root
// gives false.
bool ClipSampler::IsBoundTo(const AnimationClip* clip, const GameObject* root) const {
    return clip_.get() == clip && root && root_ == root->Id();
}

void ClipSampler::Sample(float time, float weight) {
    if (!clip_ || weight <= 0) return;
    const auto& curves = clip_->curves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& c = curves[i];
        GameObject* go = curves_[i].object.get();
        if (!go) continue;
        const float v = c.curve.Evaluate(time);
        if (c.target == ClipTarget::GameObject) {
            // Values above 0.5 mean on. With weight 0.5 and value 1 an inactive object is
            // activated; with weight 0.49 it is left alone. Comparing first avoids calling
            // SetActive when the state already fits.
            if (weight >= 0.5f && go->activeSelf() != (v > 0.5f)) go->SetActive(v > 0.5f);
            continue;
        }
        Component* comp = curves_[i].component.get();
        if (!comp) continue;
        // Tested before the target kinds, so this property works the same way for each kind of
        // component.
        if (c.property == ClipProperty::Enabled) {
            if (weight >= 0.5f && comp->enabled() != (v > 0.5f)) comp->SetEnabled(v > 0.5f);
        } else if (c.target == ClipTarget::Transform) {
            auto* t = static_cast<Transform*>(comp);
            if (c.property == ClipProperty::RotationZ) {
                t->SetLocalRotation(Blend(t->localRotation(), v, weight));
            } else if (c.property == ClipProperty::ScaleX || c.property == ClipProperty::ScaleY ||
                       c.property == ClipProperty::ScaleZ) {
                // Only one axis of the copy changes, so separate x, y and z curves build on each
                // other's result instead of resetting it.
                Vector3 s = t->localScale();
                Axis(s, c.property) = Blend(Axis(s, c.property), v, weight);
                t->SetLocalScale(s);
            } else {
                Vector3 p = t->localPosition();
                Axis(p, c.property) = Blend(Axis(p, c.property), v, weight);
                t->SetLocalPosition(p);
            }
        } else if (c.target == ClipTarget::CanvasGroup) {
            auto* g = static_cast<CanvasGroup*>(comp);
            // The property is not looked at: on a CanvasGroup everything except Enabled drives
            // alpha.
            g->SetAlpha(Blend(g->alpha, v, weight));
        } else if (IsColor(c.property)) {
            WriteColor(comp, c.target, c.property, v, weight);
        }
    }
    // Sprites cannot be mixed, so a lighter sample ends here with only its float curves written.
    if (weight < 0.5f) return;
    const auto& sprites = clip_->spriteCurves();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        SpriteTarget& t = sprites_[i];
        Component* comp = t.component.get();
        if (!comp) continue;
        const int key = AnimationClip::SpriteKeyAt(sprites[i], time);
        // A negative key leaves the current sprite in place. The shown key starts at -1 for each
        // binding, so key 0 is still written the first time.
        if (key < 0 || key == t.shown) continue;
        t.shown = key;
        const Sprite& s = t.sprites[static_cast<std::size_t>(key)];
        if (sprites[i].target == ClipTarget::Image) static_cast<Image*>(comp)->SetSprite(s);
        else static_cast<SpriteRenderer*>(comp)->SetSprite(s);
    }
}

} // namespace engine
