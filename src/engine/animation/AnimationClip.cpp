/*
 * Turns the JSON description of a clip into a shared, read-only clip, and rejects it at the first
 * mistake instead of loading part of it. The helpers throw a message through Fail, and Parse
 * catches it, logs it and returns it as an error, so callers see no exception. Curves, sprite keys
 * and events are read in that order, and each pushes a running end time further, which becomes the
 * length when none is written. Sprite keys and events are sorted by time on the way in; the binary
 * search in SpriteKeyAt and the checks on the last event depend on that.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Thrown only inside Parse and caught there; carries the message that names what is wrong.
struct BadClip {
    std::string what;
};

// Being noreturn lets a function such as ParseTarget end in a call to it without returning a
// value.
[[noreturn]] void Fail(std::string what) { throw BadClip{std::move(what)}; }

// The fallback covers an absent key only. A key that is present with another type, null included,
// fails the whole clip.
std::string StringOr(const Json& obj, const char* key, const std::string& fallback, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) Fail(where + ": \"" + key + "\" must be a text");
    return it->get<std::string>();
}

// Same rule as StringOr: absent gives the fallback, a wrong type fails. Callers that need a value
// pass one their own range check refuses, such as -1 for a time.
float NumberOr(const Json& obj, const char* key, float fallback, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        Fail(where + ": \"" + key + "\" must be a finite number");
    return it->get<float>();
}

// Returns a reference into obj, so obj must outlive the loop over it. The empty list is static
// because an absent key still needs something lasting to refer to.
const Json& ListOr(const Json& obj, const char* key, const std::string& where) {
    static const Json kEmpty = Json::array();
    const auto it = obj.find(key);
    if (it == obj.end()) return kEmpty;
    if (!it->is_array()) Fail(where + ": \"" + key + "\" must be a list");
    return *it;
}

struct TargetName {
    const char* name;
    ClipTarget target;
};
// "Text" shares the Graphic target, while "Image" keeps its own because sprite keys may drive an
// image but not a text.
constexpr TargetName kTargets[] = {{"Transform", ClipTarget::Transform},
                                   {"GameObject", ClipTarget::GameObject},
                                   {"SpriteRenderer", ClipTarget::SpriteRenderer},
                                   {"Graphic", ClipTarget::Graphic},
                                   {"Image", ClipTarget::Image},
                                   {"Text", ClipTarget::Graphic},
                                   {"SpriteSkin", ClipTarget::SpriteSkin},
                                   {"CanvasGroup", ClipTarget::CanvasGroup}};

struct PropertyName {
    const char* name;
    ClipProperty property;
};
constexpr PropertyName kTransformProps[] = {
    {"localPosition.x", ClipProperty::PositionX},   {"localPosition.y", ClipProperty::PositionY},
    {"localPosition.z", ClipProperty::PositionZ},   {"localScale.x", ClipProperty::ScaleX},
    {"localScale.y", ClipProperty::ScaleY},         {"localScale.z", ClipProperty::ScaleZ},
    {"localEulerAngles.z", ClipProperty::RotationZ}};
constexpr PropertyName kColorProps[] = {{"color.r", ClipProperty::ColorR},
                                        {"color.g", ClipProperty::ColorG},
                                        {"color.b", ClipProperty::ColorB},
                                        {"color.a", ClipProperty::ColorA},
                                        {"enabled", ClipProperty::Enabled}};
constexpr PropertyName kGroupProps[] = {{"alpha", ClipProperty::Alpha}, {"enabled", ClipProperty::Enabled}};
constexpr PropertyName kObjectProps[] = {{"active", ClipProperty::Active}};

// Leaves out untouched when the name is not in the list, so the result must be tested before out
// is used.
template <std::size_t N>
bool FindProperty(const PropertyName (&list)[N], const std::string& name, ClipProperty& out) {
    for (const PropertyName& p : list)
        if (name == p.name) {
            out = p.property;
            return true;
        }
    return false;
}

// A missing "type" reads as an empty text, which matches no entry, so it ends in the same error as
// a misspelt one.
ClipTarget ParseTarget(const Json& c, const std::string& where) {
    const std::string type = StringOr(c, "type", "", where);
    for (const TargetName& t : kTargets)
        if (type == t.name) return t.target;
    Fail(where + ": unknown \"type\" '" + type + "'");
}

// The target picks the list of names, so a name valid on one type fails on another: "enabled" is
// accepted on a CanvasGroup but not on a Transform. The default case serves every target that has
// a colour.
ClipProperty ParseProperty(ClipTarget target, const std::string& name, const std::string& where) {
    ClipProperty p{};
    bool found = false;
    switch (target) {
    case ClipTarget::Transform: found = FindProperty(kTransformProps, name, p); break;
    case ClipTarget::GameObject: found = FindProperty(kObjectProps, name, p); break;
    case ClipTarget::CanvasGroup: found = FindProperty(kGroupProps, name, p); break;
    default: found = FindProperty(kColorProps, name, p); break;
    }
    if (!found) Fail(where + ": no animated property '" + name + "' on that type");
    return p;
}

// Reads each event strictly, then returns them in time order.
std::vector<AnimatorEvent> ParseEvents(const Json& list, const std::string& where) {
    std::vector<AnimatorEvent> out;
    for (const Json& e : list) {
        // Counted from 1 in the order written, since sorting happens only after the loop.
        const std::string whereE = where + ": event " + std::to_string(out.size() + 1);
        if (!e.is_object()) Fail(whereE + " must be an object");
        AnimatorEvent ev;
        ev.function = StringOr(e, "function", "", whereE);
        if (ev.function.empty()) Fail(whereE + ": \"function\" must be a non-empty text");
        // An event without a time gets -1 here and is refused by the next check, so the time is in
        // effect required.
        ev.time = NumberOr(e, "time", -1, whereE);
        if (ev.time < 0) Fail(whereE + " (" + ev.function + "): \"time\" must be 0 or more");
        int arguments = 0;
        // Walks every key rather than looking up the known ones, which catches misspelt keys and
        // counts the arguments in one pass.
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k == "function" || k == "time") continue;
            ++arguments;
            if (k == "int") {
                if (!it->is_number_integer()) Fail(whereE + ": \"int\" must be a whole number");
                // Read wide first so the range test comes before the narrowing: 3000000000 is
                // refused instead of turning into another int. A number written as 1.0 has already
                // failed the whole-number test.
                const auto v = it->get<long long>();
                if (v < INT32_MIN || v > INT32_MAX) Fail(whereE + ": \"int\" is out of range");
                ev.argument = AnimatorEventArgument::Int;
                ev.intArgument = static_cast<int>(v);
            } else if (k == "float") {
                ev.argument = AnimatorEventArgument::Float;
                ev.floatArgument = NumberOr(e, "float", 0, whereE);
            } else if (k == "string") {
                ev.argument = AnimatorEventArgument::String;
                ev.stringArgument = StringOr(e, "string", "", whereE);
            } else {
                Fail(whereE + ": unknown key \"" + k + "\"");
            }
        }
        // Only one argument kind can be stored, so {"int": 1, "float": 2} counts 2 and fails
        // rather than keeping whichever key came last.
        if (arguments > 1) Fail(whereE + ": an event takes one argument at most");
        out.push_back(std::move(ev));
    }
    // Stable, so events at the same time keep the order in which they were written. Parse takes
    // the last element as the latest event.
    std::stable_sort(out.begin(), out.end(),
                     [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
    return out;
}

} // namespace

// Needs the keys in time order. With keys at 0, 0.5 and 1, a time of 0.5 finds the key at 1 as the
// first later one, index 2, and returns 1. A time of -1 finds index 0 and returns 0 rather than
// -1. Among keys at the same time the last one wins.
int AnimationClip::SpriteKeyAt(const ClipSpriteCurve& c, float time) {
    if (c.keys.empty()) return -1;
    const auto next = std::upper_bound(c.keys.begin(), c.keys.end(), time,
                                       [](float t, const ClipSpriteKey& k) { return t < k.time; });
    return next == c.keys.begin() ? 0 : static_cast<int>(next - c.keys.begin()) - 1;
}

// Sorts and checks nothing: the events must already be in time order and the length must be
// usable. Frame rate and wrap mode keep their defaults.
std::shared_ptr<const AnimationClip> AnimationClip::Bare(std::string name, float length,
                                                         std::vector<AnimatorEvent> events) {
    auto c = std::make_shared<AnimationClip>();
    c->name_ = std::move(name);
    // Copied from the member, because the parameter has just been moved from.
    c->source_ = c->name_;
    c->length_ = length;
    c->events_ = std::move(events);
    return c;
}

Result<std::shared_ptr<const AnimationClip>> AnimationClip::Parse(std::string_view text, const std::string& source) {
    const std::string where0 = "animation clip " + source;
    auto c = std::make_shared<AnimationClip>();
    c->source_ = source;
    try {
        // With exceptions off, a syntax error comes back as a discarded value, which the next line
        // turns into an ordinary clip error.
        const Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) Fail(where0 + ": not valid JSON");
        if (!doc.is_object()) Fail(where0 + ": the description must be a JSON object");
        // An unknown top-level key is an error, so a slip such as "wrapmode" is reported instead
        // of silently leaving the default in force.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            static const char* kKeys[] = {"name", "length", "frameRate", "wrapMode", "events", "curves", "sprites"};
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }))
                Fail(where0 + ": unknown key \"" + it.key() + "\"");
        }
        c->name_ = StringOr(doc, "name", source, where0);
        c->frameRate_ = NumberOr(doc, "frameRate", 60, where0);
        if (c->frameRate_ <= 0) Fail(where0 + ": \"frameRate\" must be above 0");
        if (doc.contains("wrapMode")) {
            // The codec reports through the context rather than by throwing, so its failure has to
            // be passed on to Fail by hand.
            LoadContext ctx;
            FieldCodec<WrapMode>::Read(c->wrapMode_, doc["wrapMode"], ctx);
            if (ctx.failed()) Fail(where0 + ": \"wrapMode\": " + ctx.error());
        }
        // Latest time seen in any curve, sprite key or event; it starts at 0, so a clip with none
        // of them has length 0.
        float last = 0;
        for (const Json& j : ListOr(doc, "curves", where0)) {
            const std::string where = where0 + ": curve " + std::to_string(c->curves_.size() + 1);
            if (!j.is_object()) Fail(where + " must be an object");
            ClipCurve cc;
            cc.path = StringOr(j, "path", "", where);
            cc.target = ParseTarget(j, where);
            cc.property = ParseProperty(cc.target, StringOr(j, "property", "", where), where);
            if (!j.contains("curve")) Fail(where + ": \"curve\" is missing");
            LoadContext ctx;
            ctx.file = source;
            ctx.where = "curve " + std::to_string(c->curves_.size() + 1);
            FieldCodec<AnimationCurve>::Read(cc.curve, j["curve"], ctx);
            if (ctx.failed()) Fail(where0 + ": " + ctx.error());
            // A null "curve" reads without error as an empty curve, so the codec alone would let
            // it through.
            if (cc.curve.length() == 0) Fail(where + ": the curve has no keys");
            last = std::max(last, cc.curve.endTime());
            c->curves_.push_back(std::move(cc));
        }
        for (const Json& j : ListOr(doc, "sprites", where0)) {
            const std::string where = where0 + ": sprite curve " + std::to_string(c->sprites_.size() + 1);
            if (!j.is_object()) Fail(where + " must be an object");
            ClipSpriteCurve sc;
            sc.path = StringOr(j, "path", "", where);
            sc.target = ParseTarget(j, where);
            // Tested after the target is parsed, so "Text" fails here too, having become Graphic.
            if (sc.target != ClipTarget::SpriteRenderer && sc.target != ClipTarget::Image)
                Fail(where + ": sprites drive a SpriteRenderer or an Image");
            for (const Json& k : ListOr(j, "keys", where)) {
                if (!k.is_object()) Fail(where + ": a key must be an object");
                // The sprite may be left out, which gives an empty name and clears the sprite, but
                // a missing time becomes -1 and is refused below.
                ClipSpriteKey key{NumberOr(k, "time", -1, where), StringOr(k, "sprite", "", where)};
                if (key.time < 0) Fail(where + ": a key needs a \"time\" of 0 or more");
                sc.keys.push_back(std::move(key));
            }
            if (sc.keys.empty()) Fail(where + ": no keys");
            // Must come before back() is read as the latest key, and SpriteKeyAt searches on this
            // order.
            std::stable_sort(sc.keys.begin(), sc.keys.end(),
                             [](const ClipSpriteKey& a, const ClipSpriteKey& b) { return a.time < b.time; });
            last = std::max(last, sc.keys.back().time);
            c->sprites_.push_back(std::move(sc));
        }
        c->events_ = ParseEvents(ListOr(doc, "events", where0), where0);
        if (!c->events_.empty()) last = std::max(last, c->events_.back().time);
        // Has to follow all three lists. A curve ending at 1, a sprite key at 1.5 and an event at
        // 2 give a length of 2 unless the description sets one.
        c->length_ = NumberOr(doc, "length", last, where0);
        if (c->length_ < 0) Fail(where0 + ": \"length\" must not be negative");
        // Only a written length can trip this, as the derived one covers every event. With length
        // 1 an event at 1 passes and one at 1.5 fails. Curves and sprite keys may run past the
        // end.
        if (!c->events_.empty() && c->events_.back().time > c->length_)
            Fail(where0 + ": event " + c->events_.back().function + " lies past the clip's length");
    } catch (const BadClip& e) {
        Log::Error(e.what);
        return Error{e.what};
    } catch (const std::exception& e) { // a JSON value of an unexpected shape
        const std::string what = where0 + ": " + e.what();
        Log::Error(what);
        return Error{what};
    }
    return std::shared_ptr<const AnimationClip>(std::move(c));
}

void RegisterAnimationClipLoader() {
    // Makes repeated calls harmless: the loader is registered once per kind.
    if (Assets::HasLoader(kAnimationClipKind)) return;
    Assets::RegisterLoader<AnimationClip>(kAnimationClipKind, [](const std::string& text, const std::string& path) {
        // The asset path serves as the source, so it appears in error messages and names a clip
        // that has no "name".
        return AnimationClip::Parse(text, path);
    });
}

} // namespace engine
