#pragma once
// A table of the socket client's acts: one member function of a reply's part per act number.

#include <unordered_map>

namespace Tarvo::Lib {

// Runs the function the table holds for `act` on `part`; false when no act of the table takes it.
template <class Part>
bool RunSocketAct(Part& part, const std::unordered_map<int, void (Part::*)()>& acts, int act) {
    const auto it = acts.find(act);
    if (it == acts.end()) return false;
    (part.*(it->second))();
    return true;
}

} // namespace Tarvo::Lib
