#pragma once
// The web handler as the store holds it (GlobalData::webHandler): the component of the server link that
// the title adds to the store's object and that calls the game web server's endpoints. The core asks
// nothing of it itself; the floors that ask it for uploads add here what they call.

namespace Tarvo::Lib {

struct UltraNoti;

class IWebHandler {
public:
    virtual ~IWebHandler() = default;
    // Posts the ultra-win notice of the record, then clears the record's win.
    virtual void SendUltraNoti(UltraNoti& ultra) = 0;
};

} // namespace Tarvo::Lib
