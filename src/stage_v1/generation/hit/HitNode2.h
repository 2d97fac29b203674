#pragma once
// A second node of the payline tree that nothing builds: it scores the lines through it as the classic
// evaluator narrows pay groups (candidates dropped from the front until one the cell's symbol has), a
// run led by wilds taking the groups of its first other symbol, a bonus, scatter or jackpot cell ending
// the lines there; and it marks the cells of the winning runs.

#include <vector>

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Hit_Line;

class HitNode2 {
public:
    using Grid = std::vector<std::vector<int>>;

    explicit HitNode2(Hit_Line& hit);

    int reelID = 0;
    int slotID = 0;
    std::vector<HitNode2> child;  // the nodes of the next reel
    std::vector<int> lineIndex;   // the lines whose path runs through this node
    std::vector<int> oldCheckIds; // the candidates before this node's cell narrowed them
    Hit_Line* hitLines = nullptr; // the owner
    StageSceneData* sData = nullptr;
    std::vector<int>* payList = nullptr; // the hub's

    [[nodiscard]] int ChildCount() const { return static_cast<int>(child.size()); }

    // At the root: each child starts with the pay groups of its cell on the first reel.
    void HitCheck(const Grid& table, std::vector<int>& checkids);
    // The lines through this node, reached with `amount` = its reel - 1.
    void HitCheck(const Grid& table, std::vector<int>& checkids, int amount, int wildcount, int hitwildcount);
    // Marks, in `results` (per reel, a flag per row), the cells of the runs that end at or below this
    // node; a row the list does not hold is left alone.
    void HitCheck(const Grid& table, std::vector<int>& checkids, int amount, Grid& results);

private:
    [[nodiscard]] int Cell(const Grid& table) const;
    // Drops candidates from the front until the first one `cell` has.
    void Narrow(std::vector<int>& checkids, int cell) const;
    void Write(int pay, int amount);
    void Mark(Grid& results, int reels) const;
};

} // namespace Tarvo::StageScene::Play
