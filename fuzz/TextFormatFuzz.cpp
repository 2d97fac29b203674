// The composite text formats of the text tables: the input's first line is the composite, the rest
// feeds its arguments (a whole number, a double, a float and a text), in two cultures.

#include "FuzzSupport.h"

#include "core/text/TextFormat.h"
#include "core/util/Culture.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Setup();
    const std::string_view input = fuzzsupport::Text(data, size);
    const std::size_t cut = std::min(input.find('\n'), input.size());
    const std::string_view composite = input.substr(0, cut);
    std::string_view rest = input.substr(std::min(cut + 1, input.size()));
    long long whole = 0;
    double fraction = 0;
    float single = 0;
    std::memcpy(&whole, rest.data(), std::min(rest.size(), sizeof whole));
    if (rest.size() > 8) std::memcpy(&fraction, rest.data() + 8, std::min(rest.size() - 8, sizeof fraction));
    if (rest.size() > 16) std::memcpy(&single, rest.data() + 16, std::min(rest.size() - 16, sizeof single));
    const std::string text(rest.substr(std::min<std::size_t>(rest.size(), 20)));
    Tarvo::Lib::Culture dot;
    dot.groupSeparator = ".";
    dot.decimalSeparator = ",";
    for (const Tarvo::Lib::Culture& c : {*Tarvo::Lib::Culture::Find("en-US"), dot}) {
        const std::string out = Tarvo::Lib::TextFormat::FormatIn(c, composite, whole, fraction, single, text);
        // Every item writes at most its alignment's width beyond its own text.
        if (out.size() > 4 * (composite.size() + 1) * (1000 + text.size() + 400))
            fuzzsupport::Broken("a text far past its bound");
        for (const Tarvo::Lib::FormatArg& a :
             {Tarvo::Lib::FormatArg(whole), Tarvo::Lib::FormatArg(fraction), Tarvo::Lib::FormatArg(single)})
            (void)Tarvo::Lib::TextFormat::ToString(a, composite, c);
    }
    return 0;
}
