#pragma once
// The first-login acts of the lobby table: the title's login (20000) and each lobby entry (20100). The
// first of them on a new local day draws the day's daily wheel value (or offers again one drawn but not
// played) and gives the daily VIP points; their application files the day's gifts and, on a lobby entry,
// opens the timed offer.

#include <cstdint>

namespace Tarvo::Lib {

class LocalHandler;

// Fills the table entries of acts 20000 and 20100.
void SetDailyActs(LocalHandler& handler);

// Opens the timed offer once a calendar day, within the offer hours, once the store is ready. `oldtime`
// is when it last opened, in local wall-clock seconds since 1970-01-01.
void WaitIAP(LocalHandler& handler, std::int64_t oldtime);

} // namespace Tarvo::Lib
