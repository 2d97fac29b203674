#pragma once
// What a plot component does to its rows alike on both engines: a gauge sized along its axis and set at its
// start (empty when it fills, full when it empties), a mover placed at the start of its track, the cells a
// row collected this spin, the line check that finds a row's symbols at the head of the played lines,
// through wilds, whether a mover or a gauge has reached its goal or stands at its start, when movers wait,
// and a played row put back. Each engine's plot component is built on one, with its own row type.
//
// The line check and the movers' wait read the stage's hub by the game's names, so they take the engine's
// hub as a template parameter. Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/plots/PlotData.h"

namespace Tarvo::StageKernel {

template <class Row>
class PlotFrame : public engine::Component {
public:
    // The gauge's size along its axis.
    [[nodiscard]] static float GaugeSize(const Row& row) {
        const engine::SpriteRenderer* g = row.gauge.get();
        if (!g) return 0;
        return row.Horizontal(row.gaugeDirection) ? g->size().x : g->size().y;
    }

protected:
    static void SetGaugeSize(Row& row, float size) {
        engine::SpriteRenderer* g = row.gauge.get();
        if (!g) return;
        engine::Vector2 s = g->size();
        (row.Horizontal(row.gaugeDirection) ? s.x : s.y) = size;
        g->SetSize(s);
    }

    static void SetGaugeStart(Row& row) {
        engine::SpriteRenderer* g = row.gauge.get();
        if (!g) return;
        if (row.gaugeChangeType == Row::EnumGaugeChange::Increase) {
            SetGaugeSize(row, 0);
        } else {
            const engine::Rect r = g->sprite().textureRect();
            SetGaugeSize(row, (row.Horizontal(row.gaugeDirection) ? r.width : r.height) * 0.01f);
        }
    }

    // A gauge row at set-up: its full length from its sprite, then its start.
    static void SetUpGauge(Row& row) {
        if (engine::SpriteRenderer* g = row.gauge.get()) {
            const engine::Rect r = g->sprite().rect;
            row.gaugeMax = (row.Horizontal(row.gaugeDirection) ? r.width : r.height) * 0.01f;
        }
        SetGaugeStart(row);
    }

    // A mover row at set-up: at the start of its track, walking with its own animator unless the scene
    // gave it another.
    static void SetUpMover(Row& row) {
        if (engine::SpriteRenderer* m = row.moveObject.get()) {
            row.moveTrans = m->transform();
            engine::Vector3 p = m->transform()->localPosition();
            p.x = row.startPos;
            m->transform()->SetLocalPosition(p);
            if (!row.ma2) row.ma2 = m->gameObject()->GetComponent<engine::Animator>();
        }
    }

    // Condition GaugeMax of a mover: at or past the goal in its direction; a track up or down never is.
    [[nodiscard]] static bool MoverAtGoal(const Row& row) {
        const engine::Transform* t = row.moveTrans.get();
        if (!t) return false;
        const float x = t->localPosition().x;
        if (row.moveDirection == Row::EnumDirection::Left) return x <= row.endPos;
        if (row.moveDirection == Row::EnumDirection::Right) return x >= row.endPos;
        return false;
    }

    // Condition GaugeMax of a gauge: full when it fills, empty when it empties.
    [[nodiscard]] static bool GaugeAtGoal(const Row& row) {
        return row.gaugeChangeType == Row::EnumGaugeChange::Increase ? GaugeSize(row) >= row.gaugeMax
                                                                     : GaugeSize(row) <= 0;
    }

    // A restored plot is at its start only where every mover stands at its start (on the gauge axis) ...
    [[nodiscard]] static bool MoverAtStart(const Row& row) {
        if (const engine::Transform* t = row.moveTrans.get()) {
            const engine::Vector3 p = t->localPosition();
            if ((row.Horizontal(row.gaugeDirection) ? p.x : p.y) != row.startPos) return false;
        }
        return true;
    }

    // ... and every gauge at its start.
    [[nodiscard]] static bool GaugeAtStart(const Row& row) {
        const float size = GaugeSize(row);
        return !(row.gaugeChangeType == Row::EnumGaugeChange::Increase ? size > 0 : size < row.gaugeMax);
    }

    // A mover waits while the stage is paused, a popup is open or the spin bar is hidden.
    template <class Hub>
    [[nodiscard]] static bool MoverHeld(const Hub* sd, const Lib::GlobalData* gd) {
        return sd && ((HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_Pause)) ||
                      (gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup)) || !sd->SpinbarActive());
    }

    // A row whose bonus has played goes back to its start: its mover shown again at the start of its track,
    // its gauge at its start.
    static void PutRowBack(Row& row) {
        ShowOwner(row.moveObject, true);
        if (row.plotAction == EnumPlotAction::Gauge || row.plotAction == EnumPlotAction::GaugeEx) SetGaugeStart(row);
        if (row.plotAction == EnumPlotAction::Move) {
            if (engine::Transform* t = row.moveTrans.get()) {
                engine::Vector3 p = t->localPosition();
                p.x = row.startPos;
                t->SetLocalPosition(p);
            }
        }
    }

    template <class C>
    static void ShowOwner(const engine::Ref<C>& c, bool on) {
        if (C* p = c.get(); p && p->gameObject()) p->gameObject()->SetActive(on);
    }

    [[nodiscard]] static int CellCount(const Row& row) {
        std::size_t n = 0;
        for (const auto* cells : row.slots)
            if (cells) n += cells->size();
        return static_cast<int>(n);
    }

    template <class Hub>
    static void LineCheck(Row& row, const Hub* sd) {
        row.collectHits.clear();
        row.hitSlots.clear();
        if (!sd) return;
        const auto& result = sd->pLastResultSymbol;
        const auto& wilds = sd->jsonRule_Symbol.wildId;
        const auto& lines = sd->jsonRule_Line.lineNS;
        const auto cell = [&result](std::size_t reel, int slot) {
            if (reel >= result.size() || slot < 0 || static_cast<std::size_t>(slot) >= result[reel].size()) return -1;
            return result[reel][static_cast<std::size_t>(slot)];
        };
        for (int line : sd->allPlayLineData) {
            if (line < 0 || static_cast<std::size_t>(line) >= lines.size()) continue;
            const auto& path = lines[static_cast<std::size_t>(line)];
            int symbol = cell(0, path.Item(0));
            for (std::size_t reel = 0; reel < result.size(); ++reel) {
                const int slot = path.Item(static_cast<std::int32_t>(reel));
                if (Has(wilds, symbol)) symbol = cell(reel, slot);
                if (Has(wilds, symbol)) continue;
                if (Has(row.collectSymbolId, symbol)) {
                    AddDistinct(row.hitSlots, slot);
                    AddDistinct(row.collectHits, symbol);
                }
                break;
            }
        }
    }

    static bool Has(const std::vector<int>& list, int v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    }
    static void AddDistinct(std::vector<int>& list, int v) {
        if (!Has(list, v)) list.push_back(v);
    }

    PlotFrame() = default;
};

} // namespace Tarvo::StageKernel
