#include "core/tools/LineImport.h"

#include "core/json/JsonText.h"
#include "core/text/TextFormat.h"
#include "core/tools/IPaylineStage.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"

#include <nlohmann/json.hpp>

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

// The "lines" rows of a payline text; nullopt (logged) when any row is not a list of whole numbers.
std::optional<std::vector<std::vector<int>>> PaylineRows(const std::string& text) {
    auto doc = JsonText::ParseOrDiscarded(text);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("lines") || !doc["lines"].is_array()) {
        engine::Log::Error("payline text has no \"lines\" table");
        return std::nullopt;
    }
    std::vector<std::vector<int>> rows;
    for (const auto& row : doc["lines"]) {
        if (!row.is_array()) {
            engine::Log::Error("payline text: a row is not a list");
            return std::nullopt;
        }
        std::vector<int> cells;
        for (const auto& cell : row) {
            if (!cell.is_number_integer()) {
                engine::Log::Error("payline text: a row holds something other than a whole number");
                return std::nullopt;
            }
            cells.push_back(cell.get<int>());
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

} // namespace

bool LineImport::SetLine() {
    if (type == LineImportType::LineRule) {
        auto rows = PaylineRows(lineDataJson);
        if (!rows) return false;
        if (lineCount < 0 || lineCount > static_cast<int>(rows->size())) {
            engine::Log::Error(TextFormat::Format("payline text has {0} lines, {1} asked", rows->size(), lineCount));
            return false;
        }
        IPaylineStage* stage = IPaylineStage::Find();
        if (!stage) {
            engine::Log::Error("payline table not loaded: no stage is running");
            return false;
        }
        rows->resize(static_cast<size_t>(lineCount));
        stage->PaylineTable() = std::move(*rows);
        return true;
    }
    if (type == LineImportType::LineControl) {
        lines.clear();
        lineData = LinesData::Parse(lineDataJson);
        if (!lineData) return false;
        lineWidth = lineData->lineWidth;
        for (int i = 0; i < static_cast<int>(lineData->lines.size()); ++i) SetLine(i);
        if (ILineControl* c = control.get()) c->SetLines(lines);
        return true;
    }
    return false;
}

engine::GameObject* LineImport::Holder() {
    if (engine::GameObject* held = normalParent.get()) return held;
    engine::Transform* under = root ? root.get() : transform();
    engine::GameObject* holder = engine::GameObject::Create("normal", under->gameObject());
    holder->transform()->SetLocalScale(engine::Vector3::one());
    holder->transform()->SetLocalPosition({0, 0, 0});
    normalParent = engine::Ref<engine::GameObject>(holder);
    return holder;
}

void LineImport::SetLine(int lineid) {
    if (!lineData || lineid < 0 || lineid >= static_cast<int>(lineData->lines.size())) {
        engine::Log::Info(TextFormat::Format("invalid line id {0}", lineid));
        return;
    }
    const LineData& data = lineData->lines[static_cast<size_t>(lineid)];
    engine::GameObject* go = engine::GameObject::Create(TextFormat::Format("Line{0}", lineid), Holder());
    go->transform()->SetLocalScale(engine::Vector3::one());
    go->transform()->SetLocalPosition({0, 0, 0});
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetSharedMaterial(lineMaterial);
    line->startColor = data.color;
    line->endColor = data.color;
    line->SetWidth(lineWidth);
    line->SetSortingLayerName(sortingLayer);
    line->sortingOrder = sortingOrder;
    line->useWorldSpace = false; // the corners are in the line's own space
    std::vector<engine::Vector3> corners;
    corners.reserve(data.positions.size());
    for (const auto& p : data.positions) corners.emplace_back(p.x, p.y, 0.0f);
    line->SetPositions(std::move(corners));
    lines.emplace_back(line);
}

// The payline tools act when a control of the scene calls their methods.
void RegisterLineImport(engine::ComponentRegistry& r) {
    r.Register<LineImport>("LineImport", [](engine::ComponentBuilder<LineImport>& b) {
        b.Field("type", &LineImport::type)
            .Field("lineDataJson", &LineImport::lineDataJson)
            .Field("lineCount", &LineImport::lineCount)
            .Field("control", &LineImport::control)
            .Field("lineMaterial", &LineImport::lineMaterial)
            .Field("sortingLayer", &LineImport::sortingLayer)
            .Field("sortingOrder", &LineImport::sortingOrder)
            .Field("root", &LineImport::root);
        b.Method("SetLine", &LineImport::SetLineFromControl);
        b.Method("SetLine", static_cast<void (LineImport::*)(int)>(&LineImport::SetLine));
    });
}

} // namespace Tarvo::Lib
