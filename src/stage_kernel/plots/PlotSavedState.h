#pragma once
// The plot string of a plot component, as one record with one field list: per row its mover's position,
// its saved coins, its gauge's size, its pending bonus (and the keys only some plots keep), then the
// letters lit, the plot's pending bonus, its spin count and the stage script's own "custom" value.
//
// One reading rule for every key: a key whose field is optional may be absent, any other key must be
// there, a number where a count is kept must be a whole number, and the first problem refuses the whole
// text (Fail, with the key), so nothing of a bad text is applied. A row's mover position and gauge size
// are needed only where the scene's row has a mover or a gauge. Saved rows past the scene's rows are
// refused or left unread, as the engine's plots have always taken them.

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonFloat.h"
#include "core/json/JsonText.h"
#include "engine/base/Math.h"
#include "stage_kernel/plots/PlotSaved.h"
#include "stage_kernel/plots/PlotStateText.h"

namespace Tarvo::StageKernel {

// A saved gauge size: {"x", "y"}.
struct SavedSize {
    float x = 0, y = 0;

    SavedSize() = default;
    explicit SavedSize(engine::Vector2 v) : x(v.x), y(v.y) {}
    [[nodiscard]] engine::Vector2 Vector() const { return {x, y}; }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("x", s.x);
        v("y", s.y);
    }
};

struct SavedPlotRow {
    std::optional<PlotPosition> currentpos; // other keys beside "x", "y" and "z" are not read
    int currentcoin = 0;
    std::optional<SavedSize> gaugeval;
    std::optional<int> gaugecurrent;
    std::optional<int> midAction;
    bool isbonus = false;
    std::optional<bool> waiting;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("currentpos", s.currentpos);
        v("currentcoin", s.currentcoin);
        v("gaugeval", s.gaugeval);
        v("gaugecurrent", s.gaugecurrent);
        v("midAction", s.midAction);
        v("isbonus", s.isbonus);
        v("waiting", s.waiting);
    }
};

struct SavedPlot {
    using Json = nlohmann::ordered_json;

    std::vector<SavedPlotRow> plotData;
    int bonusLevel = 0;
    bool isBonus = false;
    std::optional<int> spincount;
    std::optional<Json> custom;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("plotData", s.plotData);
        v("bonusLevel", s.bonusLevel);
        v("isBonus", s.isBonus);
        v("spincount", s.spincount);
        v("custom", s.custom);
    }
};

namespace PlotSavedState {

using Json = nlohmann::ordered_json;

// What to do with saved rows past the scene's rows.
enum class ExtraRows { Refuse, Leave };

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The one reading rule, walked over the record's field list.
struct Reader {
    const Json& object;
    std::size_t rowLimit;

    template <class F>
    void operator()(const char* key, F& field) {
        if constexpr (IsOptional<F>::value) {
            if (!object.contains(key)) return;
            typename F::value_type value{};
            Take(key, object.at(key), value);
            field = std::move(value);
        } else {
            Take(key, PlotStateText::Need(object, key), field);
        }
    }

    template <class F>
    void Take(const char* key, const Json& j, F& field) {
        using PlotStateText::Fail;
        if constexpr (std::is_same_v<F, Json>) {
            field = j;
        } else if constexpr (std::is_same_v<F, bool>) {
            field = PlotStateText::Bool(Wrap(key, j), key);
        } else if constexpr (std::is_same_v<F, int>) {
            field = PlotStateText::Int(Wrap(key, j), key);
        } else if constexpr (std::is_same_v<F, float>) {
            field = PlotStateText::Num(Wrap(key, j), key);
        } else if constexpr (std::is_same_v<F, std::vector<SavedPlotRow>>) {
            if (!j.is_array()) throw Fail{std::string("\"") + key + "\" is not an array"};
            field.clear();
            for (std::size_t i = 0; i < j.size() && i < rowLimit; ++i) {
                if (!j[i].is_object())
                    throw Fail{std::string("\"") + key + "\" entry " + std::to_string(i) + " is not an object"};
                SavedPlotRow row;
                Reader inner{j[i], rowLimit};
                SavedPlotRow::Fields(row, inner);
                field.push_back(std::move(row));
            }
        } else {
            if (!j.is_object()) throw Fail{std::string("\"") + key + "\" is not an object"};
            Reader inner{j, rowLimit};
            F::Fields(field, inner);
        }
    }

    static Json Wrap(const char* key, const Json& j) { return Json{{key, j}}; }
};

struct Writer {
    Json& out;

    template <class F>
    void operator()(const char* key, const F& field) {
        if constexpr (IsOptional<F>::value) {
            if (field) out[key] = Value(*field);
        } else {
            out[key] = Value(field);
        }
    }

    template <class F>
    static Json Value(const F& field) {
        if constexpr (std::is_same_v<F, Json> || std::is_same_v<F, bool> || std::is_same_v<F, int>) {
            return field;
        } else if constexpr (std::is_same_v<F, float>) {
            return Lib::JsonFloat(field);
        } else if constexpr (std::is_same_v<F, std::vector<SavedPlotRow>>) {
            Json list = Json::array();
            for (const SavedPlotRow& row : field) list.push_back(Value(row));
            return list;
        } else {
            Json o = Json::object();
            Writer inner{o};
            F::Fields(field, inner);
            return o;
        }
    }
};

} // namespace detail

// Reads the plot string against the scene's rows (`Row` gives `moveTrans` and `gauge`); throws
// PlotStateText::Fail with the first problem.
template <class Row>
[[nodiscard]] SavedPlot Read(const std::string& text, const std::vector<Row>& rows, ExtraRows extra) {
    using PlotStateText::Fail;
    Json root;
    try {
        root = Lib::JsonText::Parse(text);
    } catch (const Json::exception& e) {
        throw Fail{e.what()};
    }
    if (!root.is_object()) throw Fail{"the plot string is not an object"};
    if (extra == ExtraRows::Refuse) {
        const Json& list = PlotStateText::Need(root, "plotData");
        if (list.is_array() && list.size() > rows.size())
            throw Fail{"saved rows " + std::to_string(list.size()) + " > plot rows " + std::to_string(rows.size())};
    }
    SavedPlot saved;
    detail::Reader reader{root, rows.size()};
    SavedPlot::Fields(saved, reader);
    for (std::size_t i = 0; i < saved.plotData.size(); ++i) {
        if (rows[i].moveTrans && !saved.plotData[i].currentpos) throw Fail{"missing key \"currentpos\""};
        if (rows[i].gauge && !saved.plotData[i].gaugeval) throw Fail{"missing key \"gaugeval\""};
    }
    return saved;
}

// The record as its field list writes it: absent optional keys left out, floats in their shortest text.
[[nodiscard]] inline Json Write(const SavedPlot& saved) { return detail::Writer::Value(saved); }

} // namespace PlotSavedState

} // namespace Tarvo::StageKernel
