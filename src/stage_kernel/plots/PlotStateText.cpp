#include "stage_kernel/plots/PlotStateText.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/json/JsonFloat.h"
#include "core/json/JsonText.h"

namespace Tarvo::StageKernel::PlotStateText {

using Lib::JsonFloat;

// The engine's vectors are written with their derived values, as the stored plot strings hold them.
Json Vec3Plain(engine::Vector3 v) {
    Json o = Json::object();
    o["x"] = JsonFloat(v.x);
    o["y"] = JsonFloat(v.y);
    o["z"] = JsonFloat(v.z);
    return o;
}

namespace {

engine::Vector3 Normalized(engine::Vector3 v) {
    const float m = v.Magnitude();
    return m > 1e-5f ? engine::Vector3{v.x / m, v.y / m, v.z / m} : engine::Vector3{};
}

bool Near(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < 1e-10f;
}

void AddLengths(Json& o, engine::Vector3 v) {
    const float sq = v.x * v.x + v.y * v.y + v.z * v.z;
    o["magnitude"] = JsonFloat(std::sqrt(sq));
    o["sqrMagnitude"] = JsonFloat(sq);
}

} // namespace

Json Vec3(engine::Vector3 v) {
    Json o = Vec3Plain(v);
    // The unit vector repeats neither itself nor a vector that already is one.
    const engine::Vector3 n = Normalized(v);
    if (!Near(n, v)) {
        Json nested = Vec3Plain(n);
        AddLengths(nested, n);
        o["normalized"] = std::move(nested);
    }
    AddLengths(o, v);
    return o;
}

Json Vec2(engine::Vector2 v) {
    Json o = Json::object();
    o["x"] = JsonFloat(v.x);
    o["y"] = JsonFloat(v.y);
    const float sq = v.x * v.x + v.y * v.y;
    o["magnitude"] = JsonFloat(std::sqrt(sq));
    o["sqrMagnitude"] = JsonFloat(sq);
    return o;
}

// The same text written straight out, without the tree: a save makes it at every spin.
// A number as the JSON library writes one: its shortest round-trip digits, "null" when not finite.
namespace {

constexpr std::size_t kNumberText = 32;

std::size_t NumberText(char (&digits)[kNumberText], double v) {
    if (!std::isfinite(v)) {
        std::memcpy(digits, "null", 4);
        return 4;
    }
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
    return static_cast<std::size_t>(end - digits);
}

// A plot writes the same few positions and sizes at every save: their texts are kept, in a small table
// of each thread (the simulator saves on every core).
struct KeptFloat {
    std::uint32_t bits = 0;
    std::uint8_t size = 0; // 0: nothing kept
    char text[kNumberText - 5];
};
thread_local std::array<KeptFloat, 256> kept;

} // namespace

void PutNumber(std::string& out, double v) {
    char digits[kNumberText];
    out.append(digits, NumberText(digits, v));
}

void PutFloat(std::string& out, float v) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    KeptFloat& k = kept[(bits * 2654435761u) >> 24];
    if (k.size == 0 || k.bits != bits) {
        char digits[kNumberText];
        const std::size_t n = NumberText(digits, JsonFloat(v));
        if (n > sizeof k.text) {
            out.append(digits, n);
            return;
        }
        std::memcpy(k.text, digits, n);
        k.bits = bits;
        k.size = static_cast<std::uint8_t>(n);
    }
    out.append(k.text, k.size);
}

void PutKey(std::string& out, const char* key) {
    out += '"';
    out += key;
    out += "\":";
}

void PutPlain(std::string& out, engine::Vector3 v) {
    PutKey(out, "x");
    PutFloat(out, v.x);
    out += ',';
    PutKey(out, "y");
    PutFloat(out, v.y);
    out += ',';
    PutKey(out, "z");
    PutFloat(out, v.z);
}

namespace {

void PutLengths(std::string& out, float sq) {
    out += ',';
    PutKey(out, "magnitude");
    PutFloat(out, std::sqrt(sq));
    out += ',';
    PutKey(out, "sqrMagnitude");
    PutFloat(out, sq);
}

} // namespace

void PutVec3(std::string& out, engine::Vector3 v) {
    out += '{';
    PutPlain(out, v);
    const engine::Vector3 n = Normalized(v);
    if (!Near(n, v)) {
        out += ',';
        PutKey(out, "normalized");
        out += '{';
        PutPlain(out, n);
        PutLengths(out, n.x * n.x + n.y * n.y + n.z * n.z);
        out += '}';
    }
    PutLengths(out, v.x * v.x + v.y * v.y + v.z * v.z);
    out += '}';
}

void PutVec2(std::string& out, engine::Vector2 v) {
    out += '{';
    PutKey(out, "x");
    PutFloat(out, v.x);
    out += ',';
    PutKey(out, "y");
    PutFloat(out, v.y);
    PutLengths(out, v.x * v.x + v.y * v.y);
    out += '}';
}

void PutInt(std::string& out, const char* key, int v) {
    PutKey(out, key);
    out += std::to_string(v);
}

void PutBool(std::string& out, const char* key, bool v) {
    PutKey(out, key);
    out += v ? "true" : "false";
}

void PutPlotText(std::string& out, const PlotTextParts& parts) {
    out.assign(1, '{');
    PutKey(out, "plotData");
    out += '[';
    for (std::size_t i = 0; i < parts.rows.size(); ++i) {
        const PlotTextParts::Row& row = parts.rows[i];
        if (i > 0) out += ',';
        out += '{';
        PutKey(out, "currentpos");
        PutVec3(out, row.currentpos);
        out += ',';
        PutInt(out, "currentcoin", row.currentcoin);
        out += ',';
        PutKey(out, "gaugeval");
        PutVec2(out, row.gaugeval);
        out += ',';
        PutInt(out, "gaugecurrent", row.gaugecurrent);
        out += ',';
        PutInt(out, "midAction", row.midAction);
        out += ',';
        PutBool(out, "isbonus", row.isbonus);
        out += ',';
        PutBool(out, "waiting", row.waiting);
        out += '}';
    }
    out += "],";
    PutInt(out, "bonusLevel", parts.bonusLevel);
    out += ',';
    PutBool(out, "isBonus", parts.isBonus);
    out += ',';
    PutInt(out, "spincount", parts.spincount);
    if (parts.hasCustom) {
        out += ',';
        PutKey(out, "custom");
        out += parts.custom;
    }
    out += '}';
}

void PutJson(std::string& out, const Json& j) {
    // A save writes the script's part at every spin; text that is not UTF-8 fails the save.
    Lib::JsonText::AppendDump(out, j, Json::error_handler_t::strict);
}

const Json& Need(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key)) throw Fail{std::string("missing key \"") + key + "\""};
    return o.at(key);
}
float Num(const Json& o, const char* key) {
    const Json& v = Need(o, key);
    if (!v.is_number()) throw Fail{std::string("\"") + key + "\" is not a number"};
    return v.get<float>();
}
int Int(const Json& o, const char* key) {
    const Json& v = Need(o, key);
    if (!v.is_number_integer()) throw Fail{std::string("\"") + key + "\" is not an integer"};
    return v.get<int>();
}
bool Bool(const Json& o, const char* key) {
    const Json& v = Need(o, key);
    if (!v.is_boolean()) throw Fail{std::string("\"") + key + "\" is not a boolean"};
    return v.get<bool>();
}

} // namespace Tarvo::StageKernel::PlotStateText
