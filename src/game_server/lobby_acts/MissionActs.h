#pragma once
// The daily mission acts of the lobby table: progress on a mission item (24000), the experience of a
// completed item (20300) and the coins of a daily reward step (20200 with ty 1, settled here for the
// reward act). The server keeps its own mission day in the copy and starts a new one on the first
// progress of a local day.

namespace Tarvo::Lib {

class LocalHandler;

// Fills the table entries of acts 24000 and 20300.
void SetMissionActs(LocalHandler& handler);

// A new mission day in the copy and in the day's mission settings.
void MdayResetCS(LocalHandler& handler);

// Act 20200 with ty 1: pays reward step stepA once its completed items are reached, once a mission day.
void SettleMissionStep(LocalHandler& handler);

} // namespace Tarvo::Lib
