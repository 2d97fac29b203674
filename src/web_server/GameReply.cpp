/*
 * Builds a reply by appending members to a text that starts as an open brace, then, in
 * DigestReply, adds the separator and the digest behind the closed object.
 */
#include "web_server/GameReply.h"

#include <nlohmann/json.hpp>

#include "platform/crypto/Crypto.h"

namespace webserver {

ObjectText& ObjectText::Raw(std::string_view key, std::string_view jsonText) {
    // A length above 1 means a member already follows the opening brace, so only then is a comma
    // due.
    if (text_.size() > 1) text_ += ',';
    text_ += nlohmann::json(std::string(key)).dump();
    text_ += ':';
    // The value goes in as it stands, so the caller must pass one complete JSON text.
    text_ += jsonText;
    return *this;
}

ObjectText& ObjectText::Text(std::string_view key, std::string_view value) {
    // Replacement rather than an exception for text that is not UTF-8: a reply is always written.
    return Raw(key, nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

ObjectText& ObjectText::Number(std::string_view key, long long value) { return Raw(key, std::to_string(value)); }

std::string SuccessJson(std::string_view dataText, std::string_view srv) {
    ObjectText o;
    o.Raw("result", "true");
    if (!dataText.empty()) o.Raw("data", dataText);
    return o.Text("srv", srv).str();
}

std::string RefusalJson(Refusal act, std::string_view srv) {
    return ObjectText().Raw("result", "false").Number("act", static_cast<int>(act)).Text("srv", srv).str();
}

std::string DigestReply(std::string_view jsonText) {
    std::string out(jsonText);
    out += kSeparator;
    out += platform::crypto::Md5Hex(jsonText);
    return out;
}

} // namespace webserver
