#pragma once
// What a plot's saved state text (the plot string) is made of: vectors as JSON objects, either plain or with
// their derived lengths and unit vector as the stored texts hold them, the same written straight into the
// text without building a tree (a save makes one at every spin), and the checked reads of its keys, which
// throw Fail with the reason so that a bad text is refused whole.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"

namespace Tarvo::StageKernel::PlotStateText {

using Json = nlohmann::ordered_json;

// {"x", "y", "z"}.
[[nodiscard]] Json Vec3Plain(engine::Vector3 v);
// The coordinates, then "normalized" (left out where it would repeat the vector), "magnitude" and
// "sqrMagnitude".
[[nodiscard]] Json Vec3(engine::Vector3 v);
// {"x", "y", "magnitude", "sqrMagnitude"}.
[[nodiscard]] Json Vec2(engine::Vector2 v);

// Straight into the text, as the tree's compact dump writes the same values.
void PutNumber(std::string& out, double v);
// A float as its shortest text reads back, carried as a double (as `Lib::JsonFloat` makes it).
void PutFloat(std::string& out, float v);
void PutKey(std::string& out, const char* key);
// "x", "y" and "z" without the braces.
void PutPlain(std::string& out, engine::Vector3 v);
void PutVec3(std::string& out, engine::Vector3 v);
void PutVec2(std::string& out, engine::Vector2 v);
void PutInt(std::string& out, const char* key, int v);
void PutBool(std::string& out, const char* key, bool v);
// What j.dump() writes (and throws), appended without a fresh text of its own.
void PutJson(std::string& out, const Json& j);

// What a plot's saved text says, taken at a save and written out when the text is read or stored: its
// rows' values and the stage script's part, already written (the script's export may change the hub as
// it saves, so it runs at the save itself).
struct PlotTextParts {
    struct Row {
        engine::Vector3 currentpos;
        int currentcoin = 0;
        engine::Vector2 gaugeval;
        int gaugecurrent = 0;
        int midAction = 0;
        bool isbonus = false;
        bool waiting = false;
    };
    std::vector<Row> rows;
    int bonusLevel = 0;
    bool isBonus = false;
    int spincount = 0;
    bool hasCustom = false;
    std::string custom; // the script's part, when hasCustom
};

// The text of the parts, into `out`, which it replaces.
void PutPlotText(std::string& out, const PlotTextParts& parts);

// Why a saved text was refused.
struct Fail {
    std::string message;
};

// The key of an object, else Fail.
[[nodiscard]] const Json& Need(const Json& o, const char* key);
[[nodiscard]] float Num(const Json& o, const char* key);
[[nodiscard]] int Int(const Json& o, const char* key);
[[nodiscard]] bool Bool(const Json& o, const char* key);

} // namespace Tarvo::StageKernel::PlotStateText
