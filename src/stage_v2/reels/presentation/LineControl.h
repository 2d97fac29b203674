#pragma once
// The paylines over the reels of a line stage. Each line is one segment per reel in two looks, the
// normal one and the hit one; showing a line lights the hit segments of the reels that take part in
// the win, frames their winning cells, lights the normal segments of the others, and blinks the line
// and the frames until the line is hidden again. LineControl1 draws each line as one line renderer.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "stage_v2/reels/records/StripData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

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
    StageSceneData* sData = nullptr;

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

class LineControl1 : public LineControl {
public:
    static constexpr float kBlinkPhase = 0.6f;
    std::vector<engine::Ref<engine::LineRenderer>> lines, boxLine;

    void Activate(int lineNum, int hitCount) override;
    void Deactivate() override;
    engine::Routine Blink(engine::Ref<engine::LineRenderer> line);
};

// Registers LineControl for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterLineControl(engine::ComponentRegistry& r);

// Registers LineControl1 for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterLineControl1(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
