/*
 * Decides whether a text is one well-formed JSON object, without building anything from it. A
 * single cursor moves forward over the bytes: Document handles the edges of the text, Values walks
 * the nesting, and String and Number check the tokens in between. A failed check ends the scan, so
 * the cursor's place after a failure does not matter.
 */
#include "engine/assets/JsonObjectText.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {

class Scan {
public:
    explicit Scan(std::string_view text)
        : p_(reinterpret_cast<const unsigned char*>(text.data())), end_(p_ + text.size()) {}

    bool Document() {
        // A UTF-8 byte order mark may come first; 0xEF without its other two bytes fails.
        if (end_ - p_ >= 1 && *p_ == 0xEF) {
            if (end_ - p_ < 3 || p_[1] != 0xBB || p_[2] != 0xBF) return false;
            p_ += 3;
        }
        SkipSpace();
        if (p_ == end_ || *p_ != '{') return false;
        if (!Values()) return false;
        SkipSpace();
        // The reader takes a zero byte outside a string as the end of the text, as the loaders do.
        return p_ == end_ || *p_ == '\0';
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
    }

    bool Take(unsigned char c) {
        SkipSpace();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    // One value and everything nested in it, without recursion: a deep document costs memory, not stack.
    bool Values() {
        // Holds the opening bracket of each container not yet closed. In {"a":[1,2]} it grows to {
        // and [, the ] takes it back to {, and the final } empties it, which ends the walk.
        std::vector<char> open;
        for (;;) {
            // A value is expected here.
            SkipSpace();
            if (p_ == end_) return false;
            const unsigned char c = *p_;
            if (c == '{' || c == '[') {
                ++p_;
                SkipSpace();
                // An empty container is a finished value and is not pushed; otherwise its closing
                // bracket would be taken for the start of a value.
                if (p_ != end_ && *p_ == (c == '{' ? '}' : ']')) {
                    ++p_;
                } else {
                    open.push_back(static_cast<char>(c));
                    // The first key is read here, so that the top of the loop expects a value for
                    // objects and arrays alike.
                    if (c == '{' && !(Take('"') && String() && Take(':'))) return false;
                    continue;
                }
            } else if (c == '"') {
                ++p_;
                if (!String()) return false;
            } else if (c == 't') {
                if (!Word("true")) return false;
            } else if (c == 'f') {
                if (!Word("false")) return false;
            } else if (c == 'n') {
                if (!Word("null")) return false;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                if (!Number()) return false;
            } else {
                return false;
            }
            // After a value: the next member or item, or the end of one or more containers.
            for (;;) {
                if (open.empty()) return true;
                SkipSpace();
                if (p_ == end_) return false;
                const unsigned char n = *p_++;
                const char top = open.back();
                if (n == ',') {
                    // A comma must be followed by something: {"a":1,} fails here for want of a
                    // key, and [1,] at the top of the loop, where ] starts no value.
                    if (top == '{' && !(Take('"') && String() && Take(':'))) return false;
                    break;
                }
                if (n != (top == '{' ? '}' : ']')) return false;
                open.pop_back();
            }
        }
    }

    // The byte after the word is left to the caller: in truex the x fails as neither comma nor
    // closing bracket.
    bool Word(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size()) return false;
        for (char w : word)
            if (*p_++ != static_cast<unsigned char>(w)) return false;
        return true;
    }

    static bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

    bool Digits() {
        if (p_ == end_ || !Digit(*p_)) return false;
        while (p_ != end_ && Digit(*p_)) ++p_;
        return true;
    }

    bool Number() {
        const unsigned char* start = p_;
        if (*p_ == '-') ++p_;
        if (p_ == end_) return false;
        // A leading zero stands alone, so in 01 the 1 is left over and Values refuses it.
        if (*p_ == '0') {
            ++p_;
        } else if (!Digits()) {
            return false;
        }
        bool exponent = false;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!Digits()) return false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            exponent = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!Digits()) return false;
        }
        // Only an exponent or some 300 digits reach past a double's range; such a number is refused.
        if (exponent || p_ - start > 300) {
            // strtod needs a terminated string, hence the copy. 1e400 becomes infinite and is
            // refused, while 1e-400 stays finite and passes.
            const std::string token(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p_ - start));
            if (!std::isfinite(std::strtod(token.c_str(), nullptr))) return false;
        }
        return true;
    }

    static int Hex(unsigned char c) {
        if (Digit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // The four hex digits after "\u"; -1 when they are not.
    int CodeUnit() {
        if (end_ - p_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(*p_++);
            if (h < 0) return -1;
            v = v * 16 + h;
        }
        return v;
    }

    // The bounds narrow the byte after certain lead bytes, where the full range would admit
    // invalid UTF-8.
    bool Continuation(unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        if (p_ == end_ || *p_ < lo || *p_ > hi) return false;
        ++p_;
        return true;
    }

    // The rest of a string past its opening quote.
    bool String() {
        for (;;) {
            if (p_ == end_) return false;
            const unsigned char c = *p_++;
            if (c == '"') return true;
            // A raw tab or line break must be written as an escape inside a string.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (p_ == end_) return false;
                const unsigned char e = *p_++;
                if (e == 'u') {
                    const int u = CodeUnit();
                    if (u < 0 || (u >= 0xDC00 && u <= 0xDFFF)) return false;
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        const int low = CodeUnit();
                        if (low < 0xDC00 || low > 0xDFFF) return false;
                    }
                } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' &&
                           e != 't') {
                    return false;
                }
                continue;
            }
            if (c < 0x80) continue;
            bool ok = false;
            // C0 and C1 could only begin overlong forms. The narrower ranges shut out overlong
            // forms after E0 and F0, surrogates after ED, and values above U+10FFFF after F4; so
            // C3 A9 passes and ED A0 80 does not.
            if (c >= 0xC2 && c <= 0xDF) ok = Continuation();
            else if (c == 0xE0) ok = Continuation(0xA0) && Continuation();
            else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) ok = Continuation() && Continuation();
            else if (c == 0xED) ok = Continuation(0x80, 0x9F) && Continuation();
            else if (c == 0xF0) ok = Continuation(0x90) && Continuation() && Continuation();
            else if (c >= 0xF1 && c <= 0xF3) ok = Continuation() && Continuation() && Continuation();
            else if (c == 0xF4) ok = Continuation(0x80, 0x8F) && Continuation() && Continuation();
            if (!ok) return false;
        }
    }

    // Unsigned bytes keep values from 0x80 up positive, so the range tests hold where char is
    // signed.
    const unsigned char* p_;
    const unsigned char* end_;
};

} // namespace

bool IsJsonObjectText(std::string_view text) { return Scan(text).Document(); }

} // namespace engine
