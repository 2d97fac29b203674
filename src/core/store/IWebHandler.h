#pragma once
// The web handler as the store holds it (GlobalData::webHandler): the component of the server link that
// the title adds to the store's object and that calls the game web server's endpoints. The core asks
// nothing of it itself; the floors that ask it for uploads add here what they call.

#include <string>

#include "engine/object/Routine.h"

namespace Tarvo::Lib {

struct UltraNoti;

class IWebHandler {
public:
    virtual ~IWebHandler() = default;
    // Posts the ultra-win notice of the record, then clears the record's win.
    virtual void SendUltraNoti(UltraNoti& ultra) = 0;

    // --- Machine-room messages, each the form field "json" ---
    // The room exit (socialout.php): posted at once when the handler is active; nothing comes back.
    virtual void SocialOut(const std::string& json) { (void)json; }
    // The room poll (social.php): a routine the caller runs, so it ends with the caller. A reply puts its
    // data into GlobalData::socialString and raises EvSl_UserUpdate.
    virtual engine::Routine SocialUpdateCor(std::string json) {
        (void)json;
        co_return;
    }
};

} // namespace Tarvo::Lib
