#include "core/text/UtilLanguage.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace Tarvo::Lib {

namespace {

struct CodeSign {
    std::string_view code, sign;
};

// Codes as the store sends them; "CHY" and "CZL" are the keys the shipped text tables file those signs under.
constexpr CodeSign kCurrencies[] = {
    {"AUD", "$"},
    {"BRL", "$"},
    {"CAD", "$"},
    {"CLP", "$"},
    {"COP", "$"},
    {"HKD", "$"},
    {"MOP", "$"},
    {"MXN", "$"},
    {"NZD", "$"},
    {"SGD", "$"},
    {"TWD", "$"},
    {"USD", "$"},
    {"DKK", "kr"},
    {"NOK", "kr"},
    {"SEK", "kr"},
    {"CHY", "\u00A5"},
    {"JPY", "\u00A5"},
    {"EUR", "\u20AC"},
    {"GBP", "\u00A3"},
    {"KRW", "\u20A9"},
    {"INR", "\u20B9"},
    {"RUB", "\u20BD"},
    {"UAH", "\u20B4"},
    {"NGN", "\u20A6"},
    {"PHP", "\u20B1"},
    {"PYG", "\u20B2"},
    {"GHS", "\u20B5"},
    {"KZT", "\u20B8"},
    {"VND", "\u20AB"},
    {"CRC", "\u20A1"},
    {"ILS", "\u20AA"},
    {"THB", "\u0E3F"},
    {"IDR", "Rp"},
    {"MYR", "RM"},
    {"PKR", "Rs"},
    {"ZAR", "R"},
    {"HUF", "Ft"},
    {"MAD", "DH"},
    {"CHF", "Fr."},
    {"BOB", "Bs."},
    {"MMK", "K"},
    {"RON", "L"},
    {"EGP", "LE"},
    {"KES", "Sh."},
    {"PEN", "S/"},
    {"PLN", "z\u0142"},
    {"CZL", "K\u010D"},
    {"HRK", "kn"},
    {"BGN", "\u043B\u0432."},
    {"RSD", "\u0434\u0438\u043D"},
};

struct LanguageCode {
    std::string_view language, code, iso; // the platform's name, the game's code, the locale's ISO 639-1
};

// The game's 40 languages; Belarusian, Hebrew, Indonesian and Serbo-Croatian keep the game's own codes.
constexpr LanguageCode kLanguages[] = {
    {"Afrikaans", "af", "af"},  {"Arabic", "ar", "ar"},     {"Basque", "eu", "eu"},    {"Belarusian", "by", "be"},
    {"Bulgarian", "bg", "bg"},  {"Catalan", "ca", "ca"},    {"Chinese", "zh", ""},     {"Czech", "cs", "cs"},
    {"Danish", "da", "da"},     {"Dutch", "nl", "nl"},      {"English", "en", "en"},   {"Estonian", "et", "et"},
    {"Faroese", "fo", "fo"},    {"Finnish", "fi", "fi"},    {"French", "fr", "fr"},    {"German", "de", "de"},
    {"Greek", "el", "el"},      {"Hebrew", "iw", "he"},     {"Hungarian", "hu", "hu"}, {"Icelandic", "is", "is"},
    {"Indonesian", "in", "id"}, {"Italian", "it", "it"},    {"Japanese", "ja", "ja"},  {"Korean", "ko", "ko"},
    {"Latvian", "lv", "lv"},    {"Lithuanian", "lt", "lt"}, {"Norwegian", "no", "nb"}, {"Polish", "pl", "pl"},
    {"Portuguese", "pt", "pt"}, {"Romanian", "ro", "ro"},   {"Russian", "ru", "ru"},   {"SerboCroatian", "sh", "sh"},
    {"Slovak", "sk", "sk"},     {"Slovenian", "sl", "sl"},  {"Spanish", "es", "es"},   {"Swedish", "sv", "sv"},
    {"Thai", "th", "th"},       {"Turkish", "tr", "tr"},    {"Ukrainian", "uk", "uk"}, {"Vietnamese", "vi", "vi"},
};

} // namespace

std::string UtilLanguage::CurrencyCodeToCurrency(std::string_view currencycode) {
    for (const auto& c : kCurrencies)
        if (c.code == currencycode) return std::string(c.sign);
    return std::string(currencycode);
}

std::string UtilLanguage::ReplaceCurrency(std::string_view currencyStr, std::string_view code) {
    std::string out(currencyStr);
    if (code.empty()) return out;
    const std::string sign = CurrencyCodeToCurrency(code);
    for (size_t at = out.find(code); at != std::string::npos; at = out.find(code, at + sign.size()))
        out.replace(at, code.size(), sign);
    return out;
}

std::string UtilLanguage::Get2LetterISOCode(std::string_view systemLanguage) {
    for (const auto& l : kLanguages)
        if (l.language == systemLanguage) return std::string(l.code);
    return "en"; // simplified and traditional Chinese, unknown languages
}

std::string UtilLanguage::SystemLanguageOfLocale(std::string_view locale) {
    std::string iso;
    for (char ch : locale) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        iso.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
    }
    if (iso == "zh") {
        // The system tells the two Chinese scripts apart, and neither has a code in the game's table.
        const bool traditional = locale.find("TW") != std::string_view::npos ||
                                 locale.find("HK") != std::string_view::npos ||
                                 locale.find("Hant") != std::string_view::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    if (iso == "nn" || iso == "no") iso = "nb";
    if (iso == "sr" || iso == "hr" || iso == "bs") iso = "sh";
    for (const auto& l : kLanguages)
        if (!l.iso.empty() && l.iso == iso) return std::string(l.language);
    return "Unknown";
}

std::string UtilLanguage::Get2LetterISOCodeFromSystemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return Get2LetterISOCode(SystemLanguageOfLocale(v));
    }
    return "en";
}

} // namespace Tarvo::Lib
