#pragma once
// Sound relays for animation events: a clip's event plays a bonus, plot or symbol clip by index through
// the sound manager (codes 128, 129, 131). AnimSoundEvent carries its index; AnimSoundEvent_new takes it
// from the event.

#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Routine.h"

namespace Tarvo::Lib {

enum class WaveUseType : std::int32_t { None = 0, BonusWav = 1, PlotWav = 2, SymbolWav = 3 };

// Writes the index where the kind's code reads it and raises EvSn_Play; None does nothing, a value outside
// the kinds raises EvSn_Play with whatever code is set.
void PlayWave(WaveUseType type, int index);

class AnimSoundEvent : public engine::Component {
public:
    AnimSoundEvent() = default;

    WaveUseType type = WaveUseType::None;
    std::int32_t wavId = 0;

    void PlaySound() { PlayWave(type, wavId); }
};

class AnimSoundEvent_new : public engine::Component {
public:
    AnimSoundEvent_new() = default;

    WaveUseType type = WaveUseType::None;

    // With no kind yet, waits a frame for the scene to set one first.
    void PlaySound(int index);

private:
    engine::Routine PlaySoundRoutine(int index);
};

} // namespace Tarvo::Lib
