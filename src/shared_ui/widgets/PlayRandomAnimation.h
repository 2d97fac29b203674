#pragma once
// Plays a few animator states in a shuffled order: each step sets "shuffleType" to the next index and
// fires "shuffle", then waits its interval and any open popup. The order is drawn once, when the
// component comes up, and every Play uses it.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace Tarvo::Lib {

class PlayRandomAnimation : public engine::Component {
public:
    PlayRandomAnimation() = default;

    engine::Ref<engine::Animator> controller;
    int playCount = 3;
    float interval = 0;
    int aniCount = 0;
    int lastAni = -1; // a state played after the shuffled ones; -1: none
    std::vector<int> aniIndices;
    int shuffle = engine::Animator::StringToHash("shuffle");
    int shuffleType = engine::Animator::StringToHash("shuffleType");

    // With fewer states than playCount, each state plays once.
    void Play();

protected:
    void Awake() override;

private:
    engine::Routine PlayRoutine();
    void Show(int index);
};

} // namespace Tarvo::Lib
