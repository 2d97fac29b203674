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

// A check of a saved text as the JSON reader takes it, which finds the top level's last "custom" value on
// the way, without the reader's buffers. It answers only for plain texts: ASCII, no \u escapes, no
// exponents, no deep nesting; anything else is Unsure and left to the full read.
class PlainScan {
public:
    enum class Verdict { Valid, Invalid, Unsure };

    explicit PlainScan(std::string_view text) : t_(text) {}

    Verdict Run() {
        // A byte order mark, which the reader passes over, starts no plain text.
        if (!t_.empty() && static_cast<unsigned char>(t_[0]) == 0xEF) return Verdict::Unsure;
        Space();
        const bool rootObject = at_ < t_.size() && t_[at_] == '{';
        if (!Value(0, rootObject)) return unsure_ ? Verdict::Unsure : Verdict::Invalid;
        Space();
        if (at_ != t_.size()) return Verdict::Invalid;
        return Verdict::Valid;
    }
    [[nodiscard]] const std::optional<std::string_view>& Custom() const { return custom_; }

private:
    static constexpr int kDeepest = 200;

    void Space() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r')) ++at_;
    }
    bool Fail(bool unsure = false) {
        unsure_ = unsure_ || unsure;
        return false;
    }
    bool Digits() {
        const std::size_t from = at_;
        while (at_ < t_.size() && t_[at_] >= '0' && t_[at_] <= '9') ++at_;
        return at_ > from;
    }
    bool Number() {
        const std::size_t from = at_;
        if (t_[at_] == '-') ++at_;
        if (at_ < t_.size() && t_[at_] == '0') ++at_;
        else if (!Digits()) return Fail();
        if (at_ < t_.size() && t_[at_] == '.') {
            ++at_;
            if (!Digits()) return Fail();
        }
        // A number the reader could find too large is its to judge.
        if (at_ < t_.size() && (t_[at_] == 'e' || t_[at_] == 'E')) return Fail(true);
        return at_ - from <= 300 || Fail(true);
    }
    // `text`, `escaped`: the characters between the quotes, and whether they hold an escape.
    bool String(std::string_view* text = nullptr, bool* escaped = nullptr) {
        const std::size_t from = ++at_;
        while (at_ < t_.size()) {
            const auto c = static_cast<unsigned char>(t_[at_]);
            if (c == '"') {
                if (text) *text = t_.substr(from, at_ - from);
                ++at_;
                return true;
            }
            if (c >= 0x80) return Fail(true);
            if (c < 0x20) return Fail();
            if (c == '\\') {
                if (++at_ >= t_.size()) return Fail();
                const char e = t_[at_];
                if (e == 'u') return Fail(true);
                if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't')
                    return Fail();
                if (escaped) *escaped = true;
            }
            ++at_;
        }
        return Fail();
    }
    bool Word(std::string_view w) {
        if (t_.substr(at_, w.size()) != w) return Fail();
        at_ += w.size();
        return true;
    }
    // `top`: the members of this object are the root object's.
    bool Value(int depth, bool top) {
        if (at_ >= t_.size()) return Fail();
        const char c = t_[at_];
        if (c == '"') return String();
        if (c == 't') return Word("true");
        if (c == 'f') return Word("false");
        if (c == 'n') return Word("null");
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        if (c != '{' && c != '[') return Fail();
        if (depth >= kDeepest) return Fail(true);
        const bool object = c == '{';
        const char close = object ? '}' : ']';
        ++at_;
        Space();
        if (at_ < t_.size() && t_[at_] == close) {
            ++at_;
            return true;
        }
        while (true) {
            std::string_view key;
            bool isCustom = false;
            if (object) {
                if (at_ >= t_.size() || t_[at_] != '"') return Fail();
                bool escaped = false;
                if (!String(&key, &escaped)) return false;
                // A top-level key with an escape may spell "custom": the full read decides.
                if (top && escaped) return Fail(true);
                isCustom = top && key == "custom";
                Space();
                if (at_ >= t_.size() || t_[at_] != ':') return Fail();
                ++at_;
                Space();
            }
            const std::size_t from = at_;
            if (!Value(depth + 1, false)) return false;
            if (isCustom) custom_ = t_.substr(from, at_ - from);
            Space();
            if (at_ >= t_.size()) return Fail();
            if (t_[at_] == close) {
                ++at_;
                return true;
            }
            if (t_[at_] != ',') return Fail();
            ++at_;
            Space();
        }
    }

    std::string_view t_;
    std::size_t at_ = 0;
    bool unsure_ = false;
    std::optional<std::string_view> custom_;
};

// Appends the saved text's custom part; false where it has none. The report asks at every spin, and the
// part changes seldom: the last part's text is kept with the value text it came from.
bool PutSavedCustomPart(std::string& out, const std::string& plotText) {
    PlainScan scan(plotText);
    switch (scan.Run()) {
    case PlainScan::Verdict::Invalid: return false; // the full read fails as well
    case PlainScan::Verdict::Unsure: {
        const std::string custom = FullReadCustomPart(plotText);
        out += custom;
        return !custom.empty();
    }
    case PlainScan::Verdict::Valid: break;
    }
    const std::optional<std::string_view>& span = scan.Custom();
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
