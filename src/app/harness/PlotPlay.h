#pragma once
// What a session reads of a stage's plot: the pick game a plot row started, and the plot's state in one
// line for the run's report.

#include <string>

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace Tarvo::StageScene_v2 {

// The object of the pick game a plot row started, while it is up; none on a stage without a plot or
// while no plot game plays.
[[nodiscard]] engine::GameObject* ActivePlotGame(engine::Engine& engine);

// The path of the close control of a plot's tutorial overlay, once the overlay offers it; empty while
// no tutorial shows or its control is not up yet. `shown`: the overlay is up at all.
[[nodiscard]] std::string TutorialClosePath(engine::Engine& engine, bool* shown = nullptr);

// The plot's state as a spin left it: "level L, bonus yes|no, spins N, movers X1 X2 ..., custom {...}",
// positions to two decimals, the stage script's part as the last save wrote it; empty without a plot.
[[nodiscard]] std::string PlotLine(engine::Engine& engine);

// The "custom" member of a plot's saved text as compact JSON, as a full read of the text gives it;
// empty when the text is no object, does not parse or has none.
[[nodiscard]] std::string SavedCustomPart(const std::string& plotText);

} // namespace Tarvo::StageScene_v2
