#pragma once
// How the bonus parts play sound: through the scene's sound manager, by its type code (3 bonus start,
// 4 bonus music, 5 bonus end, 128 a bonus clip by index); the manager acts before the call returns.

namespace Tarvo::StageKernel::PickBonus {

inline constexpr int kSoundBonusStart = 3;
inline constexpr int kSoundBonusMusic = 4;
inline constexpr int kSoundBonusEnd = 5;
inline constexpr int kSoundBonusClip = 128;

void PlaySound(int code);
void StopSound(int code);
// Stops the bonus music the way a failed pick does (its own stop event).
void StopBonusMusic();
// The bonus clip `wavId` (none below 0).
void PlayBonusClip(int wavId);

} // namespace Tarvo::StageKernel::PickBonus
