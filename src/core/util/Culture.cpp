#include "core/util/Culture.h"

#include "engine/base/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace Tarvo::Lib {

namespace {

Culture Make(std::string name, std::string language, bool percentSpaced) {
    Culture c;
    c.name = std::move(name);
    c.language = std::move(language);
    c.percentSpaced = percentSpaced;
    return c;
}

// The game's text languages (English, Korean, Japanese) and the two cultures whose calendars it prepares
// (Thai; Arabic is left out: its separators differ between platforms, so we would be guessing).
// All of them group by three with "," and write decimals with ".".
const std::vector<Culture>& Table() {
    static const std::vector<Culture> table = {
        Make("en-US", "en", false),
        Make("ko-KR", "ko", false),
        Make("ja-JP", "ja", false),
        Make("th-TH", "th", false),
    };
    return table;
}

std::string Normalize(std::string_view tag) {
    std::string out;
    for (char ch : tag) {
        if (ch == '.' || ch == '@') break; // "en_US.UTF-8", "de_DE@euro"
        out.push_back(ch == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return out;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The device's culture: the setting "culture", else the system locale when it names a culture of the
// table. A machine without a locale ("C", "POSIX") or with one we do not know reads as English, the game's
// own language pack, so the same machine state always gives the same texts.
Culture SystemCulture() {
    if (auto tag = engine::Settings::Get("culture")) {
        if (auto c = Culture::Find(*tag)) return *c;
    }
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        const std::string norm = Normalize(v);
        if (norm != "c" && norm != "posix")
            if (auto c = Culture::Find(norm)) return *c;
        break; // the first one set is the one in force
    }
    return Table().front();
}

std::mutex gMutex;
std::optional<Culture> gCurrent;

} // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const std::vector<Culture>& Culture::Known() { return Table(); }

std::optional<Culture> Culture::Find(std::string_view tag) {
    const std::string norm = Normalize(tag);
    if (norm.empty() || norm == "c" || norm == "posix" || norm == "iv" || norm == "invariant") return Invariant();
    for (const Culture& c : Table())
        if (Lower(c.name) == norm) return c;
    const std::string lang = norm.substr(0, norm.find('-'));
    for (const Culture& c : Table())
        if (c.language == lang) return c;
    return std::nullopt;
}

Culture Culture::Current() {
    std::lock_guard lock(gMutex);
    if (!gCurrent) gCurrent = SystemCulture();
    return *gCurrent;
}

void Culture::SetCurrent(Culture culture) {
    std::lock_guard lock(gMutex);
    gCurrent = std::move(culture);
}

bool Culture::SetCurrent(std::string_view tag) {
    auto c = Find(tag);
    if (!c) return false;
    SetCurrent(std::move(*c));
    return true;
}

void Culture::UseSystemCulture() {
    Culture c = SystemCulture();
    std::lock_guard lock(gMutex);
    gCurrent = std::move(c);
}

} // namespace Tarvo::Lib
