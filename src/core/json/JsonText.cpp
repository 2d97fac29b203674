#include "core/json/JsonText.h"

namespace Tarvo::Lib {

nlohmann::ordered_json JsonText::Parse(std::string_view text) { return nlohmann::ordered_json::parse(text); }

nlohmann::ordered_json JsonText::ParseOrDiscarded(std::string_view text) {
    return nlohmann::ordered_json::parse(text, nullptr, false);
}

namespace {

template <nlohmann::ordered_json::error_handler_t Errors>
void AppendKept(std::string& out, const nlohmann::ordered_json& j) {
    thread_local bool gone = false;
    struct Scratch {
        std::string text;
        nlohmann::detail::serializer<nlohmann::ordered_json> writer{
            nlohmann::detail::output_adapter<char, std::string>(text), ' ', Errors};
        ~Scratch() { gone = true; }
    };
    if (gone) {
        out += j.dump(-1, ' ', false, Errors);
        return;
    }
    thread_local Scratch scratch;
    scratch.text.clear();
    scratch.writer.dump(j, false, false, 0);
    out += scratch.text;
}

} // namespace

void JsonText::AppendDump(std::string& out, const nlohmann::ordered_json& j,
                          nlohmann::ordered_json::error_handler_t errors) {
    using E = nlohmann::ordered_json::error_handler_t;
    switch (errors) {
    case E::strict: AppendKept<E::strict>(out, j); break;
    case E::replace: AppendKept<E::replace>(out, j); break;
    case E::ignore: AppendKept<E::ignore>(out, j); break;
    }
}

} // namespace Tarvo::Lib
