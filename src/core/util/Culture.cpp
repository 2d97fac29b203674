#include "core/util/Culture.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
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

std::string Utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool IsSpace(UChar32 c) { return c == ' ' || c == 0x00A0 || c == 0x202F || c == 0x2009; }

// Whether the locale data has the language at all (any region of it).
bool HasLanguage(const char* language) {
    int32_t count = 0;
    const icu::Locale* all = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i)
        if (std::string_view(all[i].getLanguage()) == language) return true;
    return false;
}

std::optional<Culture> FromIcu(const std::string& norm) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc = icu::Locale::forLanguageTag(norm, status);
    if (U_FAILURE(status) || loc.isBogus() || !*loc.getLanguage() || !HasLanguage(loc.getLanguage()))
        return std::nullopt;
    Culture c;
    c.name = loc.toLanguageTag<std::string>(status);
    if (U_FAILURE(status)) return std::nullopt;
    c.language = loc.getLanguage();

    // The texts write Latin digits, so the separators are those the locale uses with them.
    icu::Locale latin(loc);
    status = U_ZERO_ERROR;
    latin.setKeywordValue("numbers", "latn", status);
    status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(latin, status);
    if (U_FAILURE(status)) return std::nullopt;
    c.decimalSeparator = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    c.groupSeparator = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    c.negativeSign = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
    c.percentSymbol = Utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kPercentSymbol));

    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> number(icu::NumberFormat::createInstance(latin, status));
    if (auto* d = dynamic_cast<icu::DecimalFormat*>(number.get()); d && U_SUCCESS(status)) {
        c.groupSize = d->isGroupingUsed() ? d->getGroupingSize() : 0;
        const int32_t secondary = d->getSecondaryGroupingSize();
        c.secondaryGroupSize = secondary > 0 && secondary != c.groupSize ? secondary : 0;
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> percent(icu::NumberFormat::createPercentInstance(latin, status));
    if (auto* d = dynamic_cast<icu::DecimalFormat*>(percent.get()); d && U_SUCCESS(status)) {
        icu::UnicodeString pattern;
        d->toPattern(pattern);
        const int32_t at = pattern.indexOf(u'%');
        c.percentSpaced = (at > 0 && IsSpace(pattern.char32At(at - 1))) ||
                          (at >= 0 && at + 1 < pattern.length() && IsSpace(pattern.char32At(at + 1)));
    }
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
