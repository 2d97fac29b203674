#pragma once
// The reel-stop anticipation as the reels and the reel group use it: it gives each reel its scroll
// length for the coming result, hears each landing, and is reset at spin end. This base answers with the
// plain spin counts of the mode in force and does nothing else; the anticipation variants derive from it.

#include <vector>

#include "engine/object/Component.h"
#include "stage_v2/data/JsonRule_Engine.h"

namespace Tarvo::StageScene_v2::Play {

class IReelGroup;

class EffectReel : public engine::Component {
public:
    using Grid = std::vector<std::vector<int>>;

    virtual void Init(const ReelOption& reel, IReelGroup* group);
    virtual void NormalSpin();
    virtual void FreeSpin();
    // Takes the bonus and scatter cells of the coming result (per reel, visible rows from the top).
    virtual void SetCurrent(const Grid& bonus, const Grid& scatter);
    // Cells the reel scrolls before it lands, for the result last given to SetCurrent.
    [[nodiscard]] virtual int GetSpinCount(int reel) const;
    // A reel has landed (not called for a reel the player stopped).
    virtual void Check(int reelId);
    virtual void Reset();

protected:
    [[nodiscard]] const ReelOption* Option() const;

    ReelOption ns_, fs_;
    bool fsMode_ = false;
    IReelGroup* group_ = nullptr;
};

} // namespace Tarvo::StageScene_v2::Play
