/*
 * Parses the JSON description of an animator controller into parameters, states and transitions
 * that refer to each other by index, and looks them up by name hash. Parse reads the lists in that
 * order because transitions name both states and parameters. The small readers above it check one
 * value each and throw on a bad one; Parse catches this, logs it and returns the message in place
 * of a controller. Its last step prepares, for each state, the list of transitions that can leave
 * it.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using DocJson = nlohmann::ordered_json;

// Thrown only inside Parse and caught there; carries the message that names what is wrong.
struct BadController {
    std::string what;
};

// Being noreturn, it lets the readers below use a value right after its check without an else
// branch.
[[noreturn]] void Fail(std::string what) { throw BadController{std::move(what)}; }

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Null means that the key is absent. A key holding JSON null is present, so "speed": null fails
// the type check and does not fall back to the default.
const DocJson* Member(const DocJson& obj, const char* key) {
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

std::string RequireString(const DocJson& obj, const char* key, const std::string& where) {
    const DocJson* v = Member(obj, key);
    if (!v || !v->is_string() || v->get_ref<const std::string&>().empty())
        Fail(where + ": \"" + key + "\" must be a non-empty text");
    return v->get<std::string>();
}

// The fallback is returned unchecked, so callers can pass an impossible value such as -1 to detect
// a missing number.
float NumberOr(const DocJson& obj, const char* key, float fallback, const std::string& where) {
    const DocJson* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(where + ": \"" + key + "\" must be a number");
    const double d = v->get<double>();
    if (!std::isfinite(d)) Fail(where + ": \"" + key + "\" must be finite");
    return static_cast<float>(d);
}

bool BoolOr(const DocJson& obj, const char* key, bool fallback, const std::string& where) {
    const DocJson* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
    return v->get<bool>();
}

const DocJson& RequireArray(const DocJson& obj, const char* key, const std::string& where, bool optional) {
    // The result is a reference, so the empty list for a missing optional key has to outlive the
    // call.
    static const DocJson kEmpty = DocJson::array();
    const DocJson* v = Member(obj, key);
    if (!v) {
        if (optional) return kEmpty;
        Fail(where + ": \"" + key + "\" is missing");
    }
    if (!v->is_array()) Fail(where + ": \"" + key + "\" must be a list");
    return *v;
}

int IntValue(const DocJson& v, const std::string& where) {
    // A number written with a fraction is refused even when it is whole: 3.0 is a floating-point
    // value to the JSON library.
    if (!v.is_number_integer()) Fail(where + ": the value must be a whole number");
    // Read wide and tested before narrowing, so 3000000000 is refused and does not wrap to a
    // negative int.
    const auto n = v.get<long long>();
    if (n < INT32_MIN || n > INT32_MAX) Fail(where + ": the value is out of range");
    return static_cast<int>(n);
}

} // namespace

// 32-bit FNV-1a over the bytes of the name. The multiplication is meant to wrap, which unsigned
// arithmetic allows, and the result may be negative as an int.
int StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        // Plain char may be signed; without the cast, bytes from 128 up would be sign-extended and
        // change the upper bits of the hash.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Accepts the hash of the bare name or of the full path, since Parse stores both. It returns an
// index into the states, or -1.
int AnimatorController::FindState(int hash) const {
    const auto it = stateByHash_.find(hash);
    return it == stateByHash_.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(int hash) const {
    const auto it = parameterByHash_.find(hash);
    return it == parameterByHash_.end() ? -1 : it->second;
}

// Returns the length of the first state that plays the clip, or -1 when none does.
float AnimatorController::ClipLength(std::string_view clip) const {
    for (const auto& s : states_)
        if (s.clip == clip) return s.length;
    return -1;
}

// Returns either a controller with an empty error or no controller with the message; bad input
// does not throw out of here.
AnimatorControllerParse AnimatorController::Parse(std::string_view text, const std::string& source,
                                                  const ClipResolver& resolveClip) {
    const std::string where0 = "animator controller " + source;
    // Filled in place and handed out only at the end, so a description that fails halfway never
    // yields a partial controller.
    auto c = std::make_shared<AnimatorController>();
    c->source_ = source;
    try {
        // With exceptions off, a syntax error gives a discarded value, which the next line turns
        // into a message naming the source.
        const DocJson doc = DocJson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) Fail(where0 + ": not valid JSON");
        if (!doc.is_object()) Fail(where0 + ": the description must be a JSON object");
        // A name of the wrong type is passed over without an error, and the source then serves as
        // the name.
        if (const DocJson* n = Member(doc, "name"); n && n->is_string()) c->name_ = n->get<std::string>();
        if (c->name_.empty()) c->name_ = source;

        for (const DocJson& p : RequireArray(doc, "parameters", where0, true)) {
            // Messages give the position, counted from 1, until the entry's name has been read;
            // after that they give the name.
            const std::string where = where0 + ": parameter " + std::to_string(c->parameters_.size() + 1);
            if (!p.is_object()) Fail(where + " must be an object");
            AnimatorParameter param;
            param.name = RequireString(p, "name", where);
            const std::string whereP = where0 + ": parameter " + Quote(param.name);
            param.hash = StringToHash(param.name);
            const std::string type = RequireString(p, "type", whereP);
            const DocJson* def = Member(p, "default");
            if (type == "trigger") {
                param.type = AnimatorParameterType::Trigger;
                if (def) Fail(whereP + ": a trigger has no default");
            } else if (type == "bool") {
                param.type = AnimatorParameterType::Bool;
                param.defaultBool = BoolOr(p, "default", false, whereP);
            } else if (type == "int") {
                param.type = AnimatorParameterType::Int;
                if (def) param.defaultInt = IntValue(*def, whereP);
            } else if (type == "float") {
                param.type = AnimatorParameterType::Float;
                param.defaultFloat = NumberOr(p, "default", 0, whereP);
            } else {
                Fail(whereP + ": unknown type " + Quote(type) + " (trigger, bool, int or float)");
            }
            // The index is the size before the push, so this has to come ahead of push_back.
            // Parameters are looked up by hash, so two different names with one hash are refused
            // just like a repeated name.
            const auto [it, fresh] = c->parameterByHash_.emplace(param.hash, static_cast<int>(c->parameters_.size()));
            if (!fresh)
                Fail(whereP + ": the name is used twice (or shares its hash with " +
                     Quote(c->parameters_[static_cast<std::size_t>(it->second)].name) + ")");
            c->parameters_.push_back(std::move(param));
        }

        const DocJson& states = RequireArray(doc, "states", where0, false);
        if (states.empty()) Fail(where0 + ": a controller needs at least one state");
        for (const DocJson& s : states) {
            const std::string where = where0 + ": state " + std::to_string(c->states_.size() + 1);
            if (!s.is_object()) Fail(where + " must be an object");
            AnimatorState st;
            st.name = RequireString(s, "name", where);
            const std::string whereS = where0 + ": state " + Quote(st.name);
            st.hash = StringToHash(st.name);
            st.fullPathHash = StringToHash("Base Layer." + st.name);
            // Without a "clip" key the clip is named after the state: a state "Open" plays the
            // clip "Open".
            st.clip = st.name;
            if (const DocJson* clip = Member(s, "clip")) {
                if (!clip->is_string()) Fail(whereS + ": \"clip\" must be a text");
                st.clip = clip->get<std::string>();
            }
            // A clip asset gives the state its length, loop flag, curves and events.
            std::shared_ptr<const AnimationClip> asset;
            // The resolver may be empty, and it may also answer with a null clip; both leave
            // `asset` null, and the state then relies on its own values. Only an error from the
            // resolver fails the controller.
            if (resolveClip) {
                auto found = resolveClip(st.clip);
                if (!found) Fail(whereS + ": clip " + Quote(st.clip) + ": " + found.error());
                asset = found.value();
            }
            // With neither a "length" nor an asset, the -1 remains and is caught by the next test.
            st.length = NumberOr(s, "length", asset ? asset->length() : -1, whereS);
            if (st.length < 0) Fail(whereS + ": \"length\" must be a number of seconds, 0 or more");
            // A length may be given beside an asset as long as the two agree: 1.00005 passes for a
            // clip of length 1, 1.01 does not.
            if (asset && std::fabs(st.length - asset->length()) > 1e-4f)
                Fail(whereS + ": \"length\" " + std::to_string(st.length) + " differs from its clip's " +
                     std::to_string(asset->length()));
            st.speed = NumberOr(s, "speed", 1, whereS);
            if (st.speed < 0) Fail(whereS + ": \"speed\" must not be negative");
            // A "loop" in the description overrides the clip's own setting, in both directions.
            st.loop = BoolOr(s, "loop", asset && asset->isLooping(), whereS);
            for (const DocJson& e : RequireArray(s, "events", whereS, true)) {
                const std::string whereE = whereS + ": event " + std::to_string(st.events.size() + 1);
                if (!e.is_object()) Fail(whereE + " must be an object");
                AnimatorEvent ev;
                ev.function = RequireString(e, "function", whereE);
                // A missing time becomes -1 and fails the range test below. Both ends are allowed,
                // so an event may sit at 0 or exactly at the state's length.
                ev.time = NumberOr(e, "time", -1, whereE);
                if (ev.time < 0 || ev.time > st.length)
                    Fail(whereE + " (" + ev.function + "): \"time\" must lie within the state's length");
                // Counts the argument keys that are present; since each would overwrite
                // ev.argument, more than one is refused.
                int arguments = 0;
                if (const DocJson* v = Member(e, "int")) {
                    ev.argument = AnimatorEventArgument::Int;
                    ev.intArgument = IntValue(*v, whereE);
                    ++arguments;
                }
                if (Member(e, "float")) {
                    ev.argument = AnimatorEventArgument::Float;
                    ev.floatArgument = NumberOr(e, "float", 0, whereE);
                    ++arguments;
                }
                if (const DocJson* v = Member(e, "string")) {
                    if (!v->is_string()) Fail(whereE + ": \"string\" must be a text");
                    ev.argument = AnimatorEventArgument::String;
                    ev.stringArgument = v->get<std::string>();
                    ++arguments;
                }
                if (arguments > 1) Fail(whereE + ": an event takes one argument at most");
                st.events.push_back(std::move(ev));
            }
            // The clip's events go after the state's own, and the stable sort keeps that order at
            // equal times. State event at 0.5, clip events at 0.2 and 0.5: the result is clip 0.2,
            // state 0.5, clip 0.5.
            if (asset) st.events.insert(st.events.end(), asset->events().begin(), asset->events().end());
            std::stable_sort(st.events.begin(), st.events.end(),
                             [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
            // Code that plays a state uses `motion` without a null test, so a state without an
            // asset gets a bare clip. It takes the events as they stand, so the sort has to come
            // first. With an asset, the merged list is only in st.events.
            st.motion = asset ? asset : AnimationClip::Bare(st.clip, st.length, st.events);
            // A state answers to its name's hash and to its full path's ("Base Layer.<name>").
            const int index = static_cast<int>(c->states_.size());
            // Since both hashes share one map, a state "Base Layer.Open" cannot stand beside a
            // state "Open".
            for (int hash : {st.hash, st.fullPathHash}) {
                const auto [it, fresh] = c->stateByHash_.emplace(hash, index);
                if (!fresh)
                    Fail(whereS + ": the name is used twice (or shares its hash with " +
                         Quote(c->states_[static_cast<std::size_t>(it->second)].name) + ")");
            }
            c->states_.push_back(std::move(st));
        }

        // Finds a state by its bare name. The name is compared after the hash lookup because the
        // hash alone would also accept the full path or another text with the same hash.
        const auto stateIndex = [&](const std::string& name, const std::string& where) {
            const int i = c->FindState(StringToHash(name));
            if (i < 0 || c->states_[static_cast<std::size_t>(i)].name != name)
                Fail(where + ": unknown state " + Quote(name));
            return i;
        };
        // Resolved only after all states are read, so it may name any of them.
        if (const DocJson* d = Member(doc, "defaultState")) {
            if (!d->is_string()) Fail(where0 + ": \"defaultState\" must be a state name");
            c->defaultState_ = stateIndex(d->get<std::string>(), where0 + ": defaultState");
        }

        for (const DocJson& t : RequireArray(doc, "transitions", where0, true)) {
            std::string where = where0 + ": transition " + std::to_string(c->transitions_.size() + 1);
            if (!t.is_object()) Fail(where + " must be an object");
            AnimatorTransition tr;
            const bool any = BoolOr(t, "any", false, where);
            // Equal values mean that both were given or neither was, so this one comparison
            // refuses both mistakes.
            if (any == (Member(t, "from") != nullptr))
                Fail(where + ": give either \"from\" (a state) or \"any\": true");
            if (!any) {
                const std::string from = RequireString(t, "from", where);
                where += " from " + Quote(from);
                // Only a transition with a "from" sets this; one from any state keeps the initial
                // value, which the lists built at the end recognise by its being negative.
                tr.from = stateIndex(from, where);
            } else {
                where += " from any state";
            }
            tr.to = stateIndex(RequireString(t, "to", where), where);
            // The presence of the key sets the flag, so an exit time of 0 counts as one. The
            // fallback of 1 is never used, as the key is known to exist.
            if (Member(t, "exitTime")) {
                tr.hasExitTime = true;
                tr.exitTime = NumberOr(t, "exitTime", 1, where);
                if (tr.exitTime < 0) Fail(where + ": \"exitTime\" must not be negative");
            }
            tr.duration = NumberOr(t, "duration", 0, where);
            if (tr.duration < 0) Fail(where + ": \"duration\" must not be negative");
            tr.toSelf = BoolOr(t, "toSelf", false, where);
            for (const DocJson& k : RequireArray(t, "conditions", where, true)) {
                if (!k.is_object()) Fail(where + ": a condition must be an object");
                const std::string pname = RequireString(k, "parameter", where);
                const std::string whereK = where + ": condition on " + Quote(pname);
                // Conditions store the parameter's index, so the name is resolved once here; it is
                // compared as well, to rule out another text with the same hash.
                const int pi = c->FindParameter(StringToHash(pname));
                if (pi < 0 || c->parameters_[static_cast<std::size_t>(pi)].name != pname)
                    Fail(whereK + ": no such parameter");
                const AnimatorParameterType type = c->parameters_[static_cast<std::size_t>(pi)].type;
                const std::string mode = RequireString(k, "mode", whereK);
                AnimatorCondition cond;
                cond.parameter = pi;
                const DocJson* value = Member(k, "value");
                // Which modes fit depends on the parameter's type: a trigger takes only "trigger",
                // a bool only "equals", an int all three comparisons, and a float only "greater"
                // and "less". A "value" given with "trigger" is ignored.
                if (mode == "trigger") {
                    if (type != AnimatorParameterType::Trigger) Fail(whereK + ": \"trigger\" needs a trigger");
                    cond.mode = AnimatorConditionMode::Trigger;
                } else if (mode == "equals" || mode == "greater" || mode == "less") {
                    cond.mode = mode == "equals"    ? AnimatorConditionMode::Equals
                                : mode == "greater" ? AnimatorConditionMode::Greater
                                                    : AnimatorConditionMode::Less;
                    if (!value) Fail(whereK + ": \"" + mode + "\" needs a \"value\"");
                    if (type == AnimatorParameterType::Bool && cond.mode == AnimatorConditionMode::Equals) {
                        if (!value->is_boolean()) Fail(whereK + ": the value must be true or false");
                        cond.boolValue = value->get<bool>();
                    } else if (type == AnimatorParameterType::Int) {
                        cond.intValue = IntValue(*value, whereK);
                    } else if (type == AnimatorParameterType::Float && cond.mode != AnimatorConditionMode::Equals) {
                        cond.floatValue = NumberOr(k, "value", 0, whereK);
                    } else {
                        Fail(whereK + ": \"" + mode + "\" does not apply to this parameter's type");
                    }
                } else {
                    Fail(whereK + ": unknown mode " + Quote(mode) + " (trigger, equals, greater or less)");
                }
                tr.conditions.push_back(cond);
            }
            // Without either there would be nothing to say when the transition should happen.
            if (!tr.hasExitTime && tr.conditions.empty())
                Fail(where + ": a transition needs conditions or an exit time");
            c->transitions_.push_back(std::move(tr));
        }
    } catch (const BadController& e) {
        // This message already names the source and the entry, so it is passed on as it is.
        Log::Error(e.what);
        return {nullptr, e.what};
    } catch (const std::exception& e) { // a JSON value of an unexpected shape
        // The text of other exceptions knows nothing of the controller, so the source is put in
        // front.
        const std::string what = where0 + ": " + e.what();
        Log::Error(what);
        return {nullptr, what};
    }

    // Builds each state's list in two passes, so transitions from any state come ahead of its own,
    // each group in the order of the description. With transition 0 from state 1, 1 from any and 2
    // from state 0, state 0 gets 1, 2 and state 1 gets 1, 0.
    c->byState_.assign(c->states_.size(), {});
    for (std::size_t s = 0; s < c->states_.size(); ++s) {
        for (std::size_t t = 0; t < c->transitions_.size(); ++t)
            if (c->transitions_[t].from < 0) c->byState_[s].push_back(static_cast<int>(t));
        for (std::size_t t = 0; t < c->transitions_.size(); ++t)
            if (c->transitions_[t].from == static_cast<int>(s)) c->byState_[s].push_back(static_cast<int>(t));
    }
    return {std::move(c), {}};
}

} // namespace engine
