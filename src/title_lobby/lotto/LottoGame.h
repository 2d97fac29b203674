#pragma once
// The lotto board: 5 x 5 hidden cells, numbered column + 5 x row, with a limited number of picks. Four
// cells in a straight line hold gems, three in a straight line hold sevens; finding every cell of a line
// wins that line's coins. The board is laid out on the device and saved into the player record after
// every change (UserLocal::lottoState), so a board left half-played comes back as it was; the in-app
// server settles only which lines were found. The lobby's attendance drives the daily and the gold board.
//
// Every scene reference may be missing: the board then plays its rules without showing them.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/records/reward/RewardData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class Image;
class Random;
class Text;
} // namespace engine

namespace Tarvo::LobbyScene {

class LottoGame : public engine::Component {
public:
    static constexpr int kSide = 5;
    static constexpr int kCells = kSide * kSide;
    enum Content : int { Empty = 0, Gem = 1, Seven = 2 };
    using Table = std::vector<std::vector<int>>; // five rows of five

    struct Layout {
        Table resultTable;
        std::array<int, 4> gemCells{};
        std::array<int, 3> sevenCells{};
    };
    // A fresh board drawn from `rnd`: the gem line never crosses the middle row or column, and the seven
    // line lies on empty cells.
    [[nodiscard]] static Layout LayOut(engine::Random& rnd);
    // The saved form {"table": ..., "state": ...} (compact JSON).
    [[nodiscard]] static std::string SaveText(const Table& result, const Table& select);

    int maxTry = 0;
    int tryCount = 0;
    int gemMoney = 0, sevenMoney = 0;
    Lib::RewardData bonus;
    int winMoney = 0;
    int gemCount = 0, sevenCount = 0;
    Table resultTable, selectTable;

    // One star per cell of each line; their lengths (4 and 3) are the line lengths.
    std::vector<engine::Ref<engine::Animator>> gemStar, sevenStar;
    std::vector<engine::Ref<engine::Animator>> gemResults, sevenResults;
    std::vector<engine::Ref<engine::Image>> results;
    std::vector<engine::Ref<engine::Animator>> resultAni;
    std::vector<engine::Ref<engine::Button>> buttons;
    engine::Ref<engine::Image> lastFail;
    engine::Sprite gemSprite, sevenSprite, failNewSprite, failOldSprite;
    engine::Ref<engine::Text> triesLeftText, gemMoneyText, sevenMoneyText, bonusMoneyText, maxCoinText;
    engine::Ref<engine::Animator> resultPopup;
    std::vector<engine::Ref<engine::Animator>> resultGemStars, resultSevenStars;
    engine::Ref<engine::Text> resultGemMoney, resultSevenMoney, resultBonusMoney, resultTotalMoney;

    [[nodiscard]] int GemLength() const { return gemStar.empty() ? 4 : static_cast<int>(gemStar.size()); }
    [[nodiscard]] int SevenLength() const { return sevenStar.empty() ? 3 : static_cast<int>(sevenStar.size()); }
    [[nodiscard]] bool GemComplete() const { return gemCount >= GemLength(); }
    [[nodiscard]] bool SevenComplete() const { return sevenCount >= SevenLength(); }
    // True from the moment the result starts until the board is laid out again.
    [[nodiscard]] bool Finished() const { return (GemComplete() && SevenComplete()) || tryCount <= 0; }
    [[nodiscard]] bool ResultRunning() const { return static_cast<bool>(resultCor_); }

    // Lays a new board out, shows it and saves it.
    void Init();
    // Restores the saved board and replays its picks; false (and nothing changed) when the saved text is
    // empty or unreadable.
    bool Import();
    // Opens cell `cell` (0 to 24); nothing once the board is finished or for a cell outside the board.
    void Select(int cell);
    // The result popup's button: pays the win through the count-up and ends the board.
    void ClosePopup();
    // Hides the board with its disappear animation.
    void Close();

protected:
    void Awake() override;

private:
    friend void RegisterLottoGame(engine::ComponentRegistry& registry);

    void ClearCounts();
    void WriteLabels();
    void SetCellImage(int cell);
    void Save() const;
    engine::Routine Result();
    engine::Routine CountUp(int start, int amount);
    engine::Routine Closing();
    engine::Routine Hiding();

    engine::RoutineHandle resultCor_;
    bool closing_ = false;
};

void RegisterLottoGame(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
