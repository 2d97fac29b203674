#pragma once
// Record version checks of old player and stage records: nothing is left to convert.

namespace Tarvo::Lib {

class CheckVer {
public:
    static void CheckUser(int oldver) { (void)oldver; }
    static void User1To2() {}
    static void Ustage1To2() {}
};

} // namespace Tarvo::Lib
