#pragma once
// The paylines over the reels of a line stage. Each line is one segment per reel in two looks, the
// normal one and the hit one; showing a line lights the hit segments of the reels that take part in
// the win, frames their winning cells, lights the normal segments of the others, and blinks the line
// and the frames until the line is hidden again. LineControl1 draws each line as one line renderer.
// The engine parameter names the engine's stage data hub (Hub), where the lines find the reels' rows and
// each line's row per reel, and reads the stage's cell height (SlotHeight).

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors/ErrorReport.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalData.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "stage_kernel/reels/paylines/StripData.h"

namespace Tarvo::StageKernel {

namespace line_detail {
inline std::size_t U(int i) { return static_cast<std::size_t>(i); }

inline void ShowObject(const engine::Ref<engine::GameObject>& o, bool show) {
    if (engine::GameObject* go = o.get()) go->SetActive(show);
}
} // namespace line_detail

template <class Engine>
class LineControl : public engine::Component {
public:
    static constexpr int kStripAngles = 19;

    std::vector<engine::Ref<engine::CanvasGroup>> normalLineGroup, hitLineGroup;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> normalLines, hitLines;
    std::vector<engine::Ref<engine::CanvasGroup>> box;
    std::vector<engine::Color> colors;
    // JSON array of {"x","y","z","w"}: red, green, blue, alpha from 0 to 1, one per line.
    std::string colorTable;
    std::string lineData;
    std::vector<engine::Sprite> strips = std::vector<engine::Sprite>(kStripAngles);
    float slotHeight = 0;
    std::vector<float> startPositionY;
    std::vector<engine::Ref<engine::CanvasGroup>> activeBox;
    std::vector<int> currentActiveLines;
    int _lineNum = 20, _hitCount = 3;
    typename Engine::Hub* sData = nullptr;

    // Reads the line geometry from the stage.
    void Init();
    void Reset() { Deactivate(); }
    // The first hitCount reels show the hit look with a frame on the line's cell; the rest the normal look.
    virtual void Activate(int lineNum, int hitCount);
    void Activate() { Activate(_lineNum, _hitCount); }
    // Ends every blink and hides every shown line and frame.
    virtual void Deactivate();

    static void SetBoxColor(engine::CanvasGroup* frame, engine::Color color);
    static void DeSpawnBox(engine::CanvasGroup* frame);
    engine::Routine Blink(engine::Ref<engine::CanvasGroup> group);
    [[nodiscard]] static float EaseInOutCubic(float time, float start, float change, float duration);
    [[nodiscard]] static float EaseInOutSine(float time, float start, float change, float duration);
    // The payline builder: makes the holders "normal" and "hit" under the control and one line per
    // record under each, every line a canvas group with one hidden "Reel<j>" object of strips per reel.
    void SetLine(const std::vector<LineData>& data);
    void SetLine(const LineData& data, engine::Transform* normalParent, engine::Transform* hitParent, int index);
    // One strip of a line under `parent`: the sprite of its slope stretched from its start to its end,
    // mirrored when `invert`. An angle with no sprite is reported and draws a blank strip.
    engine::GameObject* SetLine(const StripData& strip, engine::Color color, bool invert, engine::Transform* parent);
    // Parses a colour table; a malformed table gives no colours and a report naming the fault.
    [[nodiscard]] static std::vector<engine::Color> ParseColorTable(const std::string& text);

protected:
    void Awake() override;
    // Fades out and in again for ever, `phase` seconds each way, through `apply`; `alive` ends it quietly.
    static engine::Routine BlinkValue(std::function<bool()> alive, std::function<void(float)> apply,
                                      std::function<float()> phase);

private:
    void Collect(const std::vector<engine::Ref<engine::CanvasGroup>>& groups,
                 std::vector<std::vector<engine::Ref<engine::GameObject>>>& lines);
    engine::GameObject* MakeLine(const std::vector<std::vector<StripData>>& reels, engine::Color color,
                                 engine::Transform* parent, int index,
                                 std::vector<engine::Ref<engine::CanvasGroup>>& groups,
                                 std::vector<std::vector<engine::Ref<engine::GameObject>>>& lines);
    [[nodiscard]] engine::CanvasGroup* Group(const std::vector<engine::Ref<engine::CanvasGroup>>& groups,
                                             int line) const;
};

template <class Base>
class LineControl1 : public Base {
public:
    using Base::currentActiveLines;
    using Base::StartCoroutine;
    using Base::StopAllCoroutines;

    static constexpr float kBlinkPhase = 0.6f;
    std::vector<engine::Ref<engine::LineRenderer>> lines, boxLine;

    void Activate(int lineNum, int hitCount) override;
    void Deactivate() override;
    engine::Routine Blink(engine::Ref<engine::LineRenderer> line);

protected:
    using Base::BlinkValue;
};

// ----- Set-up -----

template <class Engine>
std::vector<engine::Color> LineControl<Engine>::ParseColorTable(const std::string& text) {
    std::vector<engine::Color> out;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        Lib::ReportError("payline colour table: not a JSON array");
        return out;
    }
    for (const auto& item : doc) {
        auto num = [&](const char* key) -> float {
            const auto it = item.is_object() ? item.find(key) : item.end();
            return it != item.end() && it->is_number() ? it->get<float>() : 0.0f;
        };
        if (!item.is_object())
            Lib::ReportError("payline colour table: item " + std::to_string(out.size()) + " is not an object");
        out.push_back({num("x"), num("y"), num("z"), num("w")});
    }
    return out;
}

template <class Engine>
void LineControl<Engine>::Collect(const std::vector<engine::Ref<engine::CanvasGroup>>& groups,
                                  std::vector<std::vector<engine::Ref<engine::GameObject>>>& lines) {
    for (std::size_t a = 0; a < groups.size(); ++a) {
        std::vector<engine::Ref<engine::GameObject>> segments;
        if (engine::CanvasGroup* g = groups[a].get()) {
            for (int c = 0; c < g->transform()->childCount(); ++c) {
                engine::GameObject* seg = g->transform()->GetChild(c)->gameObject();
                segments.emplace_back(seg);
                if (a >= colors.size()) continue;
                for (engine::Image* img : seg->GetComponentsInChildren<engine::Image>(false)) img->SetColor(colors[a]);
            }
        }
        lines.push_back(std::move(segments));
    }
}

template <class Engine>
void LineControl<Engine>::Awake() {
    if (normalLineGroup.empty()) return;
    if (hitLineGroup.empty()) hitLineGroup = normalLineGroup;
    if (colors.empty() && !colorTable.empty()) colors = ParseColorTable(colorTable);
    if (colors.size() < normalLineGroup.size())
        Lib::ReportError("paylines: " + std::to_string(normalLineGroup.size()) + " lines but " +
                         std::to_string(colors.size()) + " colours");
    Collect(normalLineGroup, normalLines);
    Collect(hitLineGroup, hitLines);
}

template <class Engine>
void LineControl<Engine>::Init() {
    using namespace line_detail;
    sData = Engine::Hub::Instance();
    if (!sData) return;
    slotHeight = Engine::SlotHeight(*sData);
    const auto& rows = sData->jsonRule_Engine.rule.ns.reel.stripSlotCnt;
    startPositionY.assign(U(std::max(sData->reelCount, 0)), 0.0f);
    for (std::size_t r = 0; r < startPositionY.size() && r < rows.size(); ++r)
        startPositionY[r] = slotHeight * 0.5f * static_cast<float>(rows[r] - 1);
}

// ----- Builder -----

template <class Engine>
void LineControl<Engine>::SetLine(const std::vector<LineData>& data) {
    auto holder = [this](const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name, gameObject());
        go->transform()->SetLocalScale({1, 1, 1});
        go->transform()->SetLocalPosition({0, 0, 0});
        return go->transform();
    };
    engine::Transform* normal = holder("normal");
    engine::Transform* hit = holder("hit");
    for (std::size_t n = 0; n < data.size(); ++n) SetLine(data[n], normal, hit, static_cast<int>(n));
}

template <class Engine>
void LineControl<Engine>::SetLine(const LineData& data, engine::Transform* normalParent, engine::Transform* hitParent,
                                  int index) {
    (void)MakeLine(data.normalStrips, data.color, normalParent, index, normalLineGroup, normalLines);
    (void)MakeLine(data.hitStrips, data.color, hitParent, index, hitLineGroup, hitLines);
}

template <class Engine>
engine::GameObject* LineControl<Engine>::MakeLine(const std::vector<std::vector<StripData>>& reels, engine::Color color,
                                                  engine::Transform* parent, int index,
                                                  std::vector<engine::Ref<engine::CanvasGroup>>& groups,
                                                  std::vector<std::vector<engine::Ref<engine::GameObject>>>& lines) {
    engine::GameObject* line = engine::GameObject::Create("Line" + std::to_string(index),
                                                          parent ? parent->gameObject() : nullptr);
    groups.emplace_back(line->AddComponent<engine::CanvasGroup>());
    std::vector<engine::Ref<engine::GameObject>> segments;
    for (std::size_t j = 0; j < reels.size(); ++j) {
        engine::GameObject* reel = engine::GameObject::Create("Reel" + std::to_string(j), line);
        for (std::size_t k = 0; k < reels[j].size(); ++k) (void)SetLine(reels[j][k], color, k == 1, reel->transform());
        reel->SetActive(false);
        segments.emplace_back(reel);
    }
    lines.push_back(std::move(segments));
    return line;
}

template <class Engine>
engine::GameObject* LineControl<Engine>::SetLine(const StripData& strip, engine::Color color, bool invert,
                                                 engine::Transform* parent) {
    using namespace line_detail;
    engine::GameObject* go = engine::GameObject::Create("strip", parent ? parent->gameObject() : nullptr);
    auto* image = go->AddComponent<engine::Image>();
    image->type = engine::ImageType::Sliced;
    const int angle = static_cast<int>(strip.angle);
    if (angle >= 0 && U(angle) < strips.size()) image->SetSprite(strips[U(angle)]);
    else Lib::ReportError("paylines: no strip sprite for angle " + std::to_string(angle));
    auto* rt = engine::EnsureRectTransform(go);
    if (invert) rt->SetLocalScale({-1, 1, 1});
    image->SetNativeSize();
    const engine::Vector2 along = strip.endPosition - strip.startPosition;
    const float length = along.Magnitude();
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, length);
    rt->SetAnchoredPosition((strip.startPosition + strip.endPosition) * 0.5f);
    image->SetColor(color);
    // The slope from the x axis, below it when the strip runs downwards.
    float degrees = 0;
    if (length > 0) degrees = std::acos(std::clamp(along.x / length, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
    rt->SetLocalRotation(along.y < 0 ? -degrees : degrees);
    return go;
}

// ----- Showing and hiding -----

template <class Engine>
engine::CanvasGroup* LineControl<Engine>::Group(const std::vector<engine::Ref<engine::CanvasGroup>>& groups,
                                                int line) const {
    using namespace line_detail;
    return line >= 0 && U(line) < groups.size() ? groups[U(line)].get() : nullptr;
}

template <class Engine>
void LineControl<Engine>::Activate(int lineNum, int hitCount) {
    using namespace line_detail;
    if (lineNum < 0 || U(lineNum) >= normalLines.size() || U(lineNum) >= hitLines.size()) {
        Lib::ReportError("paylines: no line " + std::to_string(lineNum));
        return;
    }
    const auto& hit = hitLines[U(lineNum)];
    const auto& normal = normalLines[U(lineNum)];
    const engine::Color color = U(lineNum) < colors.size() ? colors[U(lineNum)] : engine::Color::white();
    const auto* table = sData ? &sData->jsonRule_Line.lineNS : nullptr;
    for (int i = 0; i < hitCount && U(i) < hit.size(); ++i) {
        ShowObject(hit[U(i)], true);
        if (U(i) >= box.size()) continue;
        engine::CanvasGroup* frame = box[U(i)].get();
        if (!frame) continue;
        SetBoxColor(frame, color);
        const int row = table && U(lineNum) < table->size() ? (*table)[U(lineNum)][i] : 0;
        const float top = U(i) < startPositionY.size() ? startPositionY[U(i)] : 0.0f;
        engine::Vector3 p = frame->transform()->localPosition();
        p.y = top - slotHeight * static_cast<float>(row);
        frame->transform()->SetLocalPosition(p);
        frame->gameObject()->SetActive(true);
        activeBox.emplace_back(frame);
    }
    for (std::size_t j = U(std::max(hitCount, 0)); j < hit.size() && j < normal.size(); ++j)
        ShowObject(normal[j], true);
    currentActiveLines.push_back(lineNum);
    for (const auto& frame : activeBox)
        if (frame) StartCoroutine(Blink(frame));
    if (engine::CanvasGroup* g = Group(normalLineGroup, lineNum)) StartCoroutine(Blink(g));
    if (engine::CanvasGroup* g = Group(hitLineGroup, lineNum)) StartCoroutine(Blink(g));
}

template <class Engine>
void LineControl<Engine>::Deactivate() {
    using namespace line_detail;
    StopAllCoroutines();
    for (int line : currentActiveLines) {
        for (auto* groups : {&normalLineGroup, &hitLineGroup})
            if (engine::CanvasGroup* g = Group(*groups, line)) g->SetAlpha(1);
        for (auto* lines : {&normalLines, &hitLines})
            if (U(line) < lines->size())
                for (const auto& seg : (*lines)[U(line)]) ShowObject(seg, false);
    }
    for (const auto& frame : activeBox) DeSpawnBox(frame.get());
    activeBox.clear();
    currentActiveLines.clear();
}

template <class Engine>
void LineControl<Engine>::SetBoxColor(engine::CanvasGroup* frame, engine::Color color) {
    if (!frame) return;
    for (engine::Image* img : frame->gameObject()->GetComponentsInChildren<engine::Image>(true)) img->SetColor(color);
}

template <class Engine>
void LineControl<Engine>::DeSpawnBox(engine::CanvasGroup* frame) {
    if (frame) frame->gameObject()->SetActive(false);
}

// ----- Blink -----

template <class Engine>
float LineControl<Engine>::EaseInOutCubic(float time, float start, float change, float duration) {
    float t = time / (duration / 2);
    if (t < 1) return change / 2 * t * t * t + start;
    t -= 2;
    return change / 2 * (t * t * t + 2) + start;
}

template <class Engine>
float LineControl<Engine>::EaseInOutSine(float time, float start, float change, float duration) {
    return -change / 2 * (std::cos(std::numbers::pi_v<float> * time / duration) - 1) + start;
}

template <class Engine>
engine::Routine LineControl<Engine>::BlinkValue(std::function<bool()> alive, std::function<void(float)> apply,
                                                std::function<float()> phase) {
    for (;;) {
        float time = 0, alpha = 1;
        // Each phase ends on the first frame whose value reaches its bound.
        while (alpha > 0) {
            time += engine::Time::smoothDeltaTime();
            alpha = 1 - EaseInOutCubic(time, 0, 1, phase());
            apply(alpha);
            co_await engine::NextFrame{};
            if (!alive()) co_return;
        }
        time = 0;
        while (alpha < 1) {
            time += engine::Time::smoothDeltaTime();
            alpha = EaseInOutCubic(time, 0, 1, phase());
            apply(alpha);
            co_await engine::NextFrame{};
            if (!alive()) co_return;
        }
        apply(1);
    }
}

template <class Engine>
engine::Routine LineControl<Engine>::Blink(engine::Ref<engine::CanvasGroup> group) {
    return BlinkValue([group] { return static_cast<bool>(group); },
                      [group](float a) {
                          if (engine::CanvasGroup* g = group.get()) g->SetAlpha(a);
                      },
                      [] {
                          const Lib::GlobalData* g = Lib::GlobalData::Instance();
                          return g ? g->reel.hitLineBlinkTi : 0.0f;
                      });
}

// ----- One renderer per line -----

template <class Base>
engine::Routine LineControl1<Base>::Blink(engine::Ref<engine::LineRenderer> line) {
    const engine::Color rgb = line ? line->startColor : engine::Color::white();
    return BlinkValue([line] { return static_cast<bool>(line); },
                      [line, rgb](float a) {
                          if (engine::LineRenderer* r = line.get()) {
                              r->startColor = {rgb.r, rgb.g, rgb.b, a};
                              r->endColor = {rgb.r, rgb.g, rgb.b, a};
                          }
                      },
                      [] { return kBlinkPhase; });
}

template <class Base>
void LineControl1<Base>::Activate(int lineNum, int /*hitCount*/) {
    using namespace line_detail;
    if (lineNum < 0 || U(lineNum) >= lines.size() || !lines[U(lineNum)]) {
        Lib::ReportError("paylines: no line renderer " + std::to_string(lineNum));
        return;
    }
    lines[U(lineNum)]->gameObject()->SetActive(true);
    currentActiveLines.push_back(lineNum);
    StartCoroutine(Blink(lines[U(lineNum)]));
    if (U(lineNum) < boxLine.size() && boxLine[U(lineNum)]) StartCoroutine(Blink(boxLine[U(lineNum)]));
}

template <class Base>
void LineControl1<Base>::Deactivate() {
    using namespace line_detail;
    StopAllCoroutines();
    for (int line : currentActiveLines) {
        if (line < 0 || U(line) >= lines.size()) continue;
        engine::LineRenderer* r = lines[U(line)].get();
        if (!r) continue;
        engine::Color c = r->endColor;
        c.a = 1;
        r->startColor = c;
        r->endColor = c;
        r->gameObject()->SetActive(false);
    }
    currentActiveLines.clear();
}

// The scene fields every engine's payline display registers first: L is the display.
template <class L, class B>
void LineFields(B& b) {
    b.Field("normalLineGroup", &L::normalLineGroup)
        .Field("hitLineGroup", &L::hitLineGroup)
        .Field("box", &L::box)
        .Field("colors", &L::colors)
        .Field("colorTable", &L::colorTable);
}

} // namespace Tarvo::StageKernel
