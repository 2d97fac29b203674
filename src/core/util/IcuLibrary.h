#pragma once
// The locale data's entry points that the number cultures read, loaded when the first culture other than
// the built-in English is asked for rather than at start-up: the ICU libraries and their data are some
// 35 MB to map and relocate before main, and a machine without a locale never needs them. The headers
// give the types only; nothing links against ICU.

#include "engine/base/Result.h"

#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <string>

namespace Tarvo::Lib {

struct IcuLibrary {
    decltype(&::uloc_forLanguageTag) forLanguageTag = nullptr;
    decltype(&::uloc_toLanguageTag) toLanguageTag = nullptr;
    decltype(&::uloc_getLanguage) getLanguage = nullptr;
    decltype(&::uloc_setKeywordValue) setKeywordValue = nullptr;
    decltype(&::uloc_countAvailable) countAvailable = nullptr;
    decltype(&::uloc_getAvailable) getAvailable = nullptr;
    decltype(&::u_strToUTF8) strToUTF8 = nullptr;
    decltype(&::unum_open) numOpen = nullptr;
    decltype(&::unum_close) numClose = nullptr;
    decltype(&::unum_getSymbol) numGetSymbol = nullptr;
    decltype(&::unum_getAttribute) numGetAttribute = nullptr;
    decltype(&::unum_toPattern) numToPattern = nullptr;

    // Loaded once for the whole run (from any thread); null when it cannot be, with why in LoadError().
    [[nodiscard]] static const IcuLibrary* Get();
    [[nodiscard]] static const std::string& LoadError();
    // The common and the formatting library of those file names with every entry point of this build's
    // ICU version; an error names the file or the entry point it lacks.
    [[nodiscard]] static engine::Result<IcuLibrary> Open(const char* common, const char* formatting);
};

} // namespace Tarvo::Lib
