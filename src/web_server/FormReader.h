#pragma once
// Reads what a request carries: its form fields and the JSON objects in them, with the game's kinds and
// ranges. The first problem found is kept as the refusal to answer with; later reads then answer empty.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "web_server/GameReply.h"
#include "web_server/WebCall.h"

namespace webserver {

class FormReader {
public:
    using Json = nlohmann::ordered_json;

    // Caps: a field's bytes, and how deep a JSON value may nest (deeper ones are turned away before
    // they are parsed, so no reader or writer of them recurses without end).
    static constexpr std::size_t kMaxFieldBytes = std::size_t{4} << 20;
    static constexpr int kMaxDepth = 64;

    explicit FormReader(const WebCall& call) : call_(call) {}

    // A field that must be present.
    std::optional<std::string> Field(std::string_view name);
    // A field holding a decimal integer in [min, max].
    std::optional<std::int64_t> NumberField(std::string_view name, std::int64_t min, std::int64_t max);
    // A field holding a JSON object.
    std::optional<Json> ObjectField(std::string_view name);

    // Members of a JSON object.
    std::optional<std::int64_t> Int(const Json& obj, std::string_view key, std::int64_t min, std::int64_t max);
    std::optional<std::string> Text(const Json& obj, std::string_view key, std::size_t maxBytes);
    // The login stamp: text, or a number the client wrote without quotes.
    std::optional<std::string> Stamp(const Json& obj, std::string_view key);
    std::optional<Json> Object(const Json& obj, std::string_view key);

    void Refuse(Refusal why) {
        if (!refusal_) refusal_ = why;
    }
    [[nodiscard]] bool ok() const { return !refusal_; }
    [[nodiscard]] std::optional<Refusal> refusal() const { return refusal_; }

    // The JSON text parsed, or discarded (too deep, not JSON).
    [[nodiscard]] static Json Parse(std::string_view text);
    // The same for what a client sends: an object that names a key twice is discarded too, since
    // readers differ on which of the two counts.
    [[nodiscard]] static Json ParseSent(std::string_view text);

    // The top of what a client sends, read as ParseSent reads it but without building it.
    struct SentTop {
        bool read = false;   // ParseSent would take it
        bool object = false; // it is an object
        std::size_t members = 0;
        bool keyHoldsObject = false; // one of its members is `key`, holding an object
    };
    [[nodiscard]] static SentTop ReadSentTop(std::string_view text, std::string_view key);

private:
    const WebCall& call_;
    std::optional<Refusal> refusal_;
};

} // namespace webserver
