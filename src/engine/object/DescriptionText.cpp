/*
 * Parses JSON text by recursive descent in one pass, building the tree in place.
 * ReadDescriptionText makes a Reader and calls Document, which reads one value; Value picks a
 * method by the first character, and Object and Array call Value again for what they hold. The
 * methods share one cursor, p_, and one nesting count. A false from any of them passes straight up
 * and ends the reading, so neither the cursor nor the partly built tree is put back.
 */
#include "engine/object/DescriptionText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// Deeper texts go to the full reader, which keeps its own stack: this one recurses.
constexpr int kOwnDepth = 512;

// Good for one Document call: the cursor and depth are not reset. The text is only viewed, so it
// must outlive the reader.
class Reader {
public:
    Reader(std::string_view text, int depthLimit)
        : p_(text.data()), end_(text.data() + text.size()), limit_(std::min(depthLimit, kOwnDepth)) {}

    // False: no answer, the full reader decides.
    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out)) return false;
        SkipSpace();
        // Text left after the value, as in "1 2", is refused.
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Skips no space itself; callers do that first. On success the cursor stands just past the
    // value.
    bool Value(Json& out) {
        if (p_ == end_) return false;
        switch (*p_) {
        case '{': return Object(out);
        case '[': return Array(out);
        case '"': {
            std::string s;
            if (!String(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't': return Word("true", out, Json(true));
        case 'f': return Word("false", out, Json(false));
        case 'n': return Word("null", out, Json(nullptr));
        // Also takes characters that start no value: Number refuses them because it finds no
        // digit.
        default: return Number(out);
        }
    }

    bool Word(std::string_view word, Json& out, Json value) {
        // The length is tested first so the view never runs past the end. What follows the word is
        // the caller's to check: in "truex" the word matches and Document then refuses the "x".
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        out = std::move(value);
        return true;
    }

    bool Object(Json& out) {
        // Raised on entry and lowered at both successful exits, so it counts the containers now
        // open. With a limit of 2, [[1]] is read and [[[1]]] is refused at the third bracket. A
        // limit of 0 still lets plain values through.
        if (++depth_ > limit_) return false;
        ++p_;
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            // Checked again after each comma, so a trailing comma as in {"a":1,} is refused.
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            Json value;
            if (!Value(value)) return false;
            // A repeated key: which one stays is the full reader's rule.
            if (!members.emplace(std::move(key), std::move(value)).second) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                --depth_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool Array(Json& out) {
        if (++depth_ > limit_) return false;
        ++p_;
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            --depth_;
            return true;
        }
        for (;;) {
            // The element is read in place, without a move. Nested arrays grow their own storage,
            // so the reference to this one holds while Value runs. After a trailing comma Value
            // meets the "]" and fails, which drops the whole tree.
            items.emplace_back();
            if (!Value(items.back())) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                --depth_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    // Printable ASCII and the short escapes; anything else is for the full reader (it checks UTF-8
    // and joins \u pairs).
    bool String(std::string& out) {
        // The cursor is on the opening quote; callers have checked that.
        ++p_;
        for (;;) {
            // Plain characters are gathered and appended as one run. An escape ends the run, adds
            // its single character, and the loop starts the next run after it.
            const char* run = p_;
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, static_cast<std::size_t>(p_ - run));
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            // A control character or a byte of 0x80 and up also stops the run, and is refused
            // here. For a backslash the cursor moves on to the escape letter, which must exist.
            if (*p_ != '\\' || ++p_ == end_) return false;
            switch (*p_) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: return false;
            }
            ++p_;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: a whole number is unsigned unless it has a sign,
    // as the full reader keeps it; one past 64 bits, or a decimal past a double, is the full reader's.
    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        // A leading zero stands alone: for "01" the cursor stops at the 1, which the caller then
        // refuses.
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && Digit(*p_)) ++p_;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            // A point or an exponent makes the value a double even when it is whole: 1.0 and 2e3
            // are not stored as integers.
            whole = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (whole && negative) {
            std::int64_t v = 0;
            // Parsing restarts at the sign, so the lowest 64-bit value fits as well. The end must
            // meet the cursor, which proves that the whole scanned text was used.
            const auto [at, ec] = std::from_chars(start, p_, v);
            if (ec != std::errc() || at != p_) return false;
            out = v;
            return true;
        }
        if (whole) {
            std::uint64_t v = 0;
            const auto [at, ec] = std::from_chars(start, p_, v);
            if (ec != std::errc() || at != p_) return false;
            out = v;
            return true;
        }
        double d = 0;
        // A value such as 1e400 is reported as out of range and refused, not stored as infinity.
        const auto [at, ec] = std::from_chars(start, p_, d);
        if (ec != std::errc() || at != p_) return false;
        out = d;
        return true;
    }

    const char* p_;
    const char* end_;
    int limit_;
    int depth_ = 0;
};

} // namespace

std::optional<Json> ReadDescriptionText(std::string_view text, int depthLimit) {
    Json out;
    // The partly filled tree is discarded on failure, so callers never see it.
    if (!Reader(text, depthLimit).Document(out)) return std::nullopt;
    return out;
}

} // namespace engine
