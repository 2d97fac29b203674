#include "app/harness/PlotPlay.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage100/Plot100.h"
#include "stage_v2/plots/stage600/Plot600.h"

namespace Tarvo::StageScene_v2 {

namespace {

bool Playing(const Bonus::BonusGame* game) {
    return game && game->enabled() && game->gameObject() && game->gameObject()->activeInHierarchy();
}

// Reads a plot's saved text past everything but the top level's "custom" member, which it builds as a
// whole read would (the last of two such members wins): a report each spin can afford it.
struct CustomPartReader {
    using Json = nlohmann::ordered_json;
    Json custom;
    bool found = false;
    int depth = 0;           // of the container being read; the top level's members sit at 1
    bool rootObject = false; // the text is an object
    bool atCustom = false;   // the next value is the top level's "custom"
    std::vector<Json*> open; // the containers of the custom value being built
    std::string lastKey;

    // A scalar or a new container of the custom value, where it goes; null outside it.
    Json* Place(Json value) {
        if (atCustom) {
            atCustom = false;
            found = true;
            custom = std::move(value);
            return &custom;
        }
        if (open.empty()) return nullptr;
        Json& parent = *open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        Json& slot = parent[lastKey];
        slot = std::move(value);
        return &slot;
    }
    bool Scalar(Json value) {
        if (depth == 0) return true; // a bare scalar text: no object, nothing found
        (void)Place(std::move(value));
        return true;
    }
    bool Start(bool object) {
        if (depth == 0) rootObject = object;
        ++depth;
        if (atCustom || !open.empty()) open.push_back(Place(object ? Json::object() : Json::array()));
        return rootObject; // a text that is no object has no members to look at
    }
    bool End() {
        --depth;
        if (!open.empty()) open.pop_back();
        return true;
    }

    bool null() { return Scalar(nullptr); }
    bool boolean(bool v) { return Scalar(v); }
    bool number_integer(Json::number_integer_t v) { return Scalar(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(v); }
    bool number_float(Json::number_float_t v, const std::string&) { return Scalar(v); }
    bool string(std::string& v) { return Scalar(open.empty() && !atCustom ? Json() : Json(std::move(v))); }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return Start(true); }
    bool start_array(std::size_t) { return Start(false); }
    bool end_object() { return End(); }
    bool end_array() { return End(); }
    bool key(std::string& k) {
        if (depth == 1) atCustom = k == "custom";
        else if (!open.empty()) lastKey = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        found = false;
        return false;
    }
};

std::string FullReadCustomPart(const std::string& plotText) {
    CustomPartReader reader;
    if (!nlohmann::ordered_json::sax_parse(plotText, &reader) || !reader.found) return {};
    return reader.custom.dump();
}

} // namespace

engine::GameObject* ActivePlotGame(engine::Engine& engine) {
    Play::Plot_Common* plot = engine.FindObjectOfType<Play::Plot_Common>();
    if (!plot) return nullptr;
    for (const Play::PlotData& row : plot->plotData)
        if (Bonus::BonusGame* game = row.targetBonusGame.get(); Playing(game)) return game->gameObject();
    if (Bonus::BonusGame* game = plot->customBonusGame.get(); Playing(game)) return game->gameObject();
    // The train's big bonus is the script's own game, not a row's.
    if (const Play::Plot600* train = engine.FindObjectOfType<Play::Plot600>())
        if (Bonus::BonusGame* game = train->bigbonusGame.get(); Playing(game)) return game->gameObject();
    return nullptr;
}

std::string TutorialClosePath(engine::Engine& engine, bool* shown) {
    if (shown) *shown = false;
    const Play::Plot100* script = engine.FindObjectOfType<Play::Plot100>();
    const engine::GameObject* overlay = script ? script->tutorial.get() : nullptr;
    if (!overlay || !overlay->activeInHierarchy()) return {};
    if (shown) *shown = true;
    const engine::GameObject* close = script->tutorialButton.get();
    return close && close->activeInHierarchy() ? close->Path() : std::string();
}

namespace {

// Past the JSON string that opens at `at` (its quote); whether it holds an escape in `escaped`.
std::size_t PastString(std::string_view t, std::size_t at, bool& escaped) {
    escaped = false;
    for (std::size_t i = at + 1; i < t.size(); ++i) {
        if (t[i] == '\\') {
            escaped = true;
            ++i;
        } else if (t[i] == '"') {
            return i + 1;
        }
    }
    return t.size();
}

std::size_t PastSpace(std::string_view t, std::size_t at) {
    while (at < t.size() && (t[at] == ' ' || t[at] == '\t' || t[at] == '\n' || t[at] == '\r')) ++at;
    return at;
}

// Past the JSON value that starts at `at`, in a text known to parse.
std::size_t PastValue(std::string_view t, std::size_t at) {
    bool escaped = false;
    if (t[at] == '"') return PastString(t, at, escaped);
    if (t[at] != '{' && t[at] != '[') {
        while (at < t.size() && t[at] != ',' && t[at] != '}' && t[at] != ']' && PastSpace(t, at) == at) ++at;
        return at;
    }
    int depth = 0;
    for (std::size_t i = at; i < t.size();) {
        const char c = t[i];
        if (c == '"') {
            i = PastString(t, i, escaped);
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) return i + 1;
        ++i;
    }
    return t.size();
}

// The text of the top level's last "custom" value, in a text known to parse; false where a top-level key
// holds an escape (it may spell "custom": the full read decides).
bool CustomSpan(std::string_view t, std::optional<std::string_view>& span) {
    span.reset();
    std::size_t at = PastSpace(t, 0);
    if (at >= t.size() || t[at] != '{') return true;
    at = PastSpace(t, at + 1);
    while (at < t.size() && t[at] == '"') {
        bool escaped = false;
        const std::size_t keyEnd = PastString(t, at, escaped);
        if (escaped) return false;
        const std::string_view key = t.substr(at + 1, keyEnd - at - 2);
        at = PastSpace(t, PastSpace(t, keyEnd) + 1); // past the colon
        const std::size_t end = PastValue(t, at);
        if (key == "custom") span = t.substr(at, end - at);
        at = PastSpace(t, end);
        if (at < t.size() && t[at] == ',') at = PastSpace(t, at + 1);
    }
    return true;
}

// Appends the saved text's custom part; false where it has none. The report asks at every spin, and the
// part changes seldom: the last part's text is kept with the value text it came from.
bool PutSavedCustomPart(std::string& out, const std::string& plotText) {
    std::optional<std::string_view> span;
    if (!nlohmann::ordered_json::accept(plotText) || !CustomSpan(plotText, span)) {
        const std::string custom = FullReadCustomPart(plotText);
        out += custom;
        return !custom.empty();
    }
    if (!span) return false;
    thread_local std::string lastSpan, lastPart;
    if (lastPart.empty() || *span != lastSpan) {
        lastPart = nlohmann::ordered_json::parse(*span).dump();
        lastSpan.assign(*span);
    }
    out += lastPart;
    return true;
}

} // namespace

std::string PlotLine(engine::Engine& engine) {
    Play::Plot_Common* plot = engine.FindObjectOfType<Play::Plot_Common>();
    if (!plot) return {};
    std::string line;
    line.reserve(160);
    line += "level ";
    line += std::to_string(plot->bonusLevel);
    line += ", bonus ";
    line += plot->isBonus ? "yes" : "no";
    line += ", spins ";
    line += std::to_string(plot->SpinCount());
    line += ", movers";
    for (const Play::PlotData& row : plot->plotData) {
        const engine::Transform* t = row.moveTrans.get();
        if (!t) continue;
        char x[32];
        std::snprintf(x, sizeof x, " %.2f", static_cast<double>(t->localPosition().x));
        line += x;
    }
    // The script's part as the last save wrote it (asking the script again could change what it keeps).
    if (const StageSceneData* hub = engine.FindObjectOfType<StageSceneData>(); hub && !hub->plotString.empty()) {
        const std::size_t before = line.size();
        line += ", custom ";
        if (!PutSavedCustomPart(line, hub->plotString)) line.resize(before);
    }
    return line;
}

std::string SavedCustomPart(const std::string& plotText) {
    std::string out;
    PutSavedCustomPart(out, plotText);
    return out;
}

} // namespace Tarvo::StageScene_v2
