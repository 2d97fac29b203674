#pragma once
// Opening a web or mail address outside the game (the shop's terms and support links). Every address
// asked for is kept, in order, so tests and tools see what the player would have seen open. It goes
// to the desktop (xdg-open) only when the setting "open_url_desktop" is true; a headless run just
// keeps it. Only http, https and mailto addresses without spaces or control characters are taken;
// anything else is refused with a warning and kept nowhere. One per engine.

#include "engine/object/Engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UrlOpener : public EngineSystem {
public:
    struct Opened {
        std::string url;
        bool toDesktop = false; // handed to the desktop's opener
    };

    // False when the address was refused.
    bool Open(std::string_view url);
    [[nodiscard]] const std::vector<Opened>& opened() const { return opened_; }

    [[nodiscard]] static bool IsOpenable(std::string_view url);

private:
    std::vector<Opened> opened_;
};

} // namespace engine
