#include "core/util/Culture.h"

#include "core/util/IcuLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace Tarvo::Lib {

namespace {

// The cultures of the countries whose currencies the shop's price texts name: the language a store
// shows each in, with its region.
constexpr const char* kShopCultures[] = {
    "en-US", "en-AU", "pt-BR", "en-CA", "fr-CA", "es-CL", "es-CO", "zh-HK", "zh-MO", "es-MX", "en-NZ", "en-SG", "zh-TW",
    "da-DK", "nb-NO", "sv-SE", "zh-CN", "ja-JP", "de-DE", "fr-FR", "es-ES", "it-IT", "nl-NL", "pt-PT", "fi-FI", "el-GR",
    "en-IE", "de-AT", "en-GB", "ko-KR", "hi-IN", "en-IN", "ru-RU", "uk-UA", "en-NG", "en-PH", "es-PY", "en-GH", "kk-KZ",
    "vi-VN", "es-CR", "he-IL", "th-TH", "id-ID", "ms-MY", "ur-PK", "en-ZA", "hu-HU", "ar-MA", "fr-MA", "de-CH", "fr-CH",
    "es-BO", "my-MM", "ro-RO", "ar-EG", "sw-KE", "en-KE", "es-PE", "pl-PL", "cs-CZ", "hr-HR", "bg-BG", "sr-RS",
};

std::string Normalize(std::string_view tag) {
    std::string out;
    for (char ch : tag) {
        if (ch == '.' || ch == '@') break; // "en_US.UTF-8", "de_DE@euro"
        out.push_back(ch == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    return out;
}

// A text of the locale data (UTF-16), as the texts write it.
std::string Utf8(const IcuLibrary& icu, const UChar* text, int32_t length) {
    char out[64];
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    icu.strToUTF8(out, sizeof out, &written, text, length, &status);
    if (U_FAILURE(status) || written < 0 || written > static_cast<int32_t>(sizeof out)) return {};
    return std::string(out, static_cast<std::size_t>(written));
}

bool IsSpace(char32_t c) { return c == ' ' || c == 0x00A0 || c == 0x202F || c == 0x2009; }

// Whether the locale data has the language at all (any region of it).
bool HasLanguage(const IcuLibrary& icu, const char* language) {
    const int32_t count = icu.countAvailable();
    for (int32_t i = 0; i < count; ++i) {
        char lang[ULOC_LANG_CAPACITY] = {};
        UErrorCode status = U_ZERO_ERROR;
        icu.getLanguage(icu.getAvailable(i), lang, sizeof lang, &status);
        if (U_SUCCESS(status) && std::string_view(lang) == language) return true;
    }
    return false;
}

std::string Symbol(const IcuLibrary& icu, UNumberFormat* format, UNumberFormatSymbol which) {
    UChar text[32];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = icu.numGetSymbol(format, which, text, 32, &status);
    if (U_FAILURE(status) || n < 0 || n > 32) return {};
    return Utf8(icu, text, n);
}

std::optional<Culture> FromIcu(const std::string& norm) {
    const IcuLibrary* icu = IcuLibrary::Get();
    if (!icu) {
        engine::Log::Warning("culture \"" + norm + "\": no locale data (" + IcuLibrary::LoadError() + ")");
        return std::nullopt;
    }
    // The whole tag must be one: a tag that only begins like one is not.
    char id[ULOC_FULLNAME_CAPACITY] = {};
    int32_t parsed = 0;
    UErrorCode status = U_ZERO_ERROR;
    icu->forLanguageTag(norm.c_str(), id, sizeof id, &parsed, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || parsed != static_cast<int32_t>(norm.size()))
        return std::nullopt;
    char language[ULOC_LANG_CAPACITY] = {};
    status = U_ZERO_ERROR;
    icu->getLanguage(id, language, sizeof language, &status);
    if (U_FAILURE(status) || !*language || !HasLanguage(*icu, language)) return std::nullopt;
    Culture c;
    char tag[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    const int32_t tagLength = icu->toLanguageTag(id, tag, sizeof tag, false, &status);
    if (U_FAILURE(status) || tagLength < 0 || tagLength >= static_cast<int32_t>(sizeof tag)) return std::nullopt;
    c.name.assign(tag, static_cast<std::size_t>(tagLength));
    c.language = language;

    // The texts write Latin digits, so the separators are those the locale uses with them.
    char latin[ULOC_FULLNAME_CAPACITY] = {};
    std::memcpy(latin, id, sizeof latin);
    status = U_ZERO_ERROR;
    icu->setKeywordValue("numbers", "latn", latin, sizeof latin, &status);
    if (U_FAILURE(status)) std::memcpy(latin, id, sizeof latin);
    status = U_ZERO_ERROR;
    UNumberFormat* number = icu->numOpen(UNUM_DECIMAL, nullptr, 0, latin, nullptr, &status);
    if (U_FAILURE(status) || !number) {
        if (number) icu->numClose(number);
        return std::nullopt;
    }
    c.decimalSeparator = Symbol(*icu, number, UNUM_DECIMAL_SEPARATOR_SYMBOL);
    c.groupSeparator = Symbol(*icu, number, UNUM_GROUPING_SEPARATOR_SYMBOL);
    c.negativeSign = Symbol(*icu, number, UNUM_MINUS_SIGN_SYMBOL);
    c.percentSymbol = Symbol(*icu, number, UNUM_PERCENT_SYMBOL);
    c.groupSize = icu->numGetAttribute(number, UNUM_GROUPING_USED) ? icu->numGetAttribute(number, UNUM_GROUPING_SIZE)
                                                                   : 0;
    const int32_t secondary = icu->numGetAttribute(number, UNUM_SECONDARY_GROUPING_SIZE);
    c.secondaryGroupSize = secondary > 0 && secondary != c.groupSize ? secondary : 0;
    icu->numClose(number);

    status = U_ZERO_ERROR;
    UNumberFormat* percent = icu->numOpen(UNUM_PERCENT, nullptr, 0, latin, nullptr, &status);
    if (U_SUCCESS(status) && percent) {
        UChar pattern[64];
        status = U_ZERO_ERROR;
        const int32_t n = icu->numToPattern(percent, false, pattern, 64, &status);
        if (U_SUCCESS(status) && n > 0 && n <= 64) {
            // The pattern's characters around its percent sign (outside the basic plane: no space).
            const std::u16string_view p(reinterpret_cast<const char16_t*>(pattern), static_cast<std::size_t>(n));
            const std::size_t at = p.find(u'%');
            c.percentSpaced = at != std::u16string_view::npos &&
                              ((at > 0 && IsSpace(p[at - 1])) || (at + 1 < p.size() && IsSpace(p[at + 1])));
        }
    }
    if (percent) icu->numClose(percent);
    return c;
}

// Each culture is read from the locale data once.
std::optional<Culture> Cached(const std::string& norm) {
    static std::mutex mutex;
    static std::map<std::string, std::optional<Culture>> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(norm);
    if (it == cache.end()) it = cache.emplace(norm, FromIcu(norm)).first;
    return it->second;
}

// en-US as the locale data writes it, built in: a machine without a locale starts with it, and reading
// it from the data (every locale listed, two formatters built) costs a millisecond before the first spin.
// Culture.NoLocaleWritesAsTheLocaleDataHasEnUs holds it to the data.
const Culture& English() {
    static const Culture english = [] {
        Culture c;
        c.name = "en-US";
        c.language = "en";
        c.percentSpaced = false; // "50%"
        return c;
    }();
    return english;
}

// The device's culture: the setting "culture" when set, else the process locale, the first of LC_ALL,
// LC_NUMERIC and LANG that is set. A machine without a locale ("C", "POSIX") reads as English, the game's
// own language pack, so the same machine state always gives the same texts; a locale the data does not
// know does too, with a line saying so.
Culture SystemCulture() {
    std::optional<std::string> tag = engine::Settings::Get("culture");
    std::string from = "setting culture";
    if (!tag) {
        for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
            const char* v = std::getenv(var);
            if (!v || !*v) continue;
            tag = v;
            from = var;
            break;
        }
    }
    if (!tag) return English();
    const std::string norm = Normalize(*tag);
    if (norm == "c" || norm == "posix") return English();
    if (auto c = Culture::Find(*tag)) return *c;
    engine::Log::Warning("culture \"" + *tag + "\" (" + from + ") is not known; numbers are written as in en-US");
    return English();
}

std::mutex gMutex;
std::optional<Culture> gCurrent;

} // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const std::vector<Culture>& Culture::Known() {
    static const std::vector<Culture> known = [] {
        std::vector<Culture> out;
        for (const char* tag : kShopCultures)
            if (auto c = Cached(Normalize(tag))) out.push_back(std::move(*c));
        return out;
    }();
    return known;
}

std::optional<Culture> Culture::Find(std::string_view tag) {
    const std::string norm = Normalize(tag);
    if (norm.empty() || norm == "c" || norm == "posix" || norm == "iv" || norm == "invariant") return Invariant();
    return Cached(norm);
}

bool Culture::GroupAfter(std::size_t left) const {
    if (groupSize <= 0 || groupSeparator.empty() || left == 0) return false;
    const auto first = static_cast<std::size_t>(groupSize);
    const auto rest = static_cast<std::size_t>(secondaryGroupSize > 0 ? secondaryGroupSize : groupSize);
    return left == first || (left > first && (left - first) % rest == 0);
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
