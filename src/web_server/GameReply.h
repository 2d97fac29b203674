#pragma once
// The game's reply texts: the JSON text, the separator "@KQ@" and the lowercase hexadecimal MD5 of the
// JSON text. The JSON is one object with "result", "data", "act" and "srv" in that order; a record the
// server keeps is placed in it as the very text it was given.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace webserver {

inline constexpr std::string_view kSeparator = "@KQ@";

// Why a request was turned away, sent as "act". 50 ends the player's login on this server; the rest
// are ordinary refusals that the game retries or drops.
enum class Refusal : int {
    MissingField = 1, // a form field or JSON key is absent or of the wrong kind
    BadCode = 2,      // the request code does not match
    BadDigest = 3,    // a JSON field does not match its MD5
    TooLarge = 4,     // the body or a field is past its cap
    NoStage = 5,      // no stage info for the stage
    BadValue = 6,     // a value out of its range
    NotHere = 7,      // this server does not offer the service
    NotStored = 9,    // the records could not be written; nothing was kept
    LoginEnded = 50,  // the login is not (or no longer) valid here
};

// A JSON object text built from members whose values are JSON texts already, in the order given.
class ObjectText {
public:
    ObjectText& Raw(std::string_view key, std::string_view jsonText);
    ObjectText& Text(std::string_view key, std::string_view value); // a JSON string
    ObjectText& Number(std::string_view key, long long value);
    [[nodiscard]] std::string str() const { return text_ + "}"; }

private:
    std::string text_ = "{";
};

// {"result":true,"data":<dataText>,"srv":<srv>}; an empty dataText leaves "data" out.
[[nodiscard]] std::string SuccessJson(std::string_view dataText, std::string_view srv);
// {"result":false,"act":<act>,"srv":<srv>}
[[nodiscard]] std::string RefusalJson(Refusal act, std::string_view srv);
// The JSON text with its separator and digest.
[[nodiscard]] std::string DigestReply(std::string_view jsonText);

} // namespace webserver
