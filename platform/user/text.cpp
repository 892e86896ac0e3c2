/*
 * Walks a format string once, copying plain characters and handing what follows each '%' to
 * readConversion. The resulting Conversion steers putInteger, putString or the character case, and
 * these go through putPadded, which puts prefix, padding and body in order. Output passes through
 * a Sink, which stops storing at its limit while the walk goes on. finish has to come last because
 * it writes the terminator.
 */
#include "platform/user/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zelk::user {
namespace {

// Appends to a fixed buffer and drops what does not fit, keeping room for the terminator.
class Sink {
public:
    // `capacity` counts the terminator and is at least 1.
    Sink(char* out, std::size_t capacity) : out_(out), room_(capacity - 1) {}

    void put(char c) {
        if (length_ < room_) out_[length_++] = c;
    }
    void put(std::string_view s) {
        for (char c : s) put(c);
    }
    void repeat(char c, int count) {
        for (int i = 0; i < count; ++i) put(c);
    }
    // Returns the characters kept, not those the format would have made: with a capacity of 8, a
    // text of 20 gives 7.
    int finish() {
        out_[length_] = '\0';
        return static_cast<int>(length_);
    }

private:
    char* out_;
    std::size_t room_;
    std::size_t length_ = 0;
};

struct Conversion {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    bool isLong = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%.0s" prints nothing, "%s" the whole
    // text.
    int precision = -1;
    char type = '\0';
};

// Clamping after each digit keeps n at 1024 or less, so the next step reaches 10249 at most and
// cannot overflow. Surplus digits are still consumed, and no digits at all give 0.
int readNumber(const char*& p) {
    int n = 0;
    while (*p >= '0' && *p <= '9') {
        n = std::min(n * 10 + (*p - '0'), static_cast<int>(kFormatLimit));
        ++p;
    }
    return n;
}

// Reads the part after '%'; leaves `p` after the conversion letter (or at the terminator).
Conversion readConversion(const char*& p) {
    Conversion s;
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%05d" sets zero and
    // leaves 5 for the width.
    for (;; ++p) {
        if (*p == '-')
            s.left = true;
        else if (*p == '0')
            s.zero = true;
        else if (*p == '#')
            s.alternate = true;
        else
            break;
    }
    s.width = readNumber(p);
    if (*p == '.') {
        ++p;
        s.precision = readNumber(p);
    }
    if (*p == 'l' || *p == 'L') {
        s.isLong = true;
        ++p;
    } else if (*p == 'h' || *p == 'H') {
        ++p;
    }
    s.type = *p;
    // At the terminator `p` must stay put, or the loop in formatText would run past the end of the
    // format. A lone '%' at the end is then copied as it stands.
    if (*p != '\0') ++p;
    return s;
}

// Spaces go before the prefix but zeros after it: -42 gives "  -42" with "%5d" and "-0042" with
// "%05d". The "-" flag overrides "0".
void putPadded(Sink& sink, const Conversion& s, std::string_view prefix, std::string_view body) {
    const int size = static_cast<int>(prefix.size() + body.size());
    const int pad = std::max(0, s.width - size);
    if (!s.left && !s.zero) sink.repeat(' ', pad);
    sink.put(prefix);
    if (!s.left && s.zero) sink.repeat('0', pad);
    sink.put(body);
    if (s.left) sink.repeat(' ', pad);
}

// Fills `buf` from its end backwards, so the returned view points into `buf` and is good only as
// long as that lives. The loop runs at least once, which makes 0 come out as "0".
std::string_view digits(std::uint32_t value, unsigned base, bool upper, char (&buf)[16]) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* end = buf + sizeof buf;
    char* p = end;
    do {
        *--p = set[value % base];
        value /= base;
    } while (value != 0);
    return {p, static_cast<std::size_t>(end - p)};
}

void putInteger(Sink& sink, const Conversion& s, va_list& args) {
    // Without "l" the platform reads a 16-bit int; with it a 32-bit LONG (an int on this host).
    const int raw = va_arg(args, int);
    const bool isSigned = s.type == 'd' || s.type == 'i';
    bool negative = false;
    std::uint32_t magnitude;
    if (isSigned) {
        // Without "l" the value is cut to 16 bits: 40000 prints as -25536 with "%d" and as 40000
        // with "%u".
        const std::int32_t v = s.isLong ? static_cast<std::int32_t>(raw) : static_cast<std::int16_t>(raw);
        negative = v < 0;
        // Negating as unsigned also works for the lowest LONG, whose magnitude 2147483648 does not
        // fit a signed 32-bit value.
        magnitude = negative ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    } else {
        magnitude = s.isLong ? static_cast<std::uint32_t>(raw) : static_cast<std::uint16_t>(raw);
    }
    const bool hex = s.type == 'x' || s.type == 'X';
    char buf[16];
    std::string_view body = digits(magnitude, hex ? 16 : 10, s.type == 'X', buf);
    std::string_view prefix = negative ? "-" : "";
    if (hex && s.alternate && magnitude != 0) prefix = s.type == 'X' ? "0X" : "0x";
    // Holds the body widened by a precision, as "%.4d" turns 7 into "0007". `body` then points in
    // here, so the array must last until putPadded has run.
    char zeros[kFormatLimit];
    const int minDigits = std::min(s.precision, static_cast<int>(sizeof zeros));
    if (minDigits > static_cast<int>(body.size())) {
        const std::size_t lead = static_cast<std::size_t>(minDigits) - body.size();
        std::memset(zeros, '0', lead);
        std::memcpy(zeros + lead, body.data(), body.size());
        body = {zeros, static_cast<std::size_t>(minDigits)};
    }
    Conversion padding = s;
    // A precision switches the "0" flag off: 5 with "%08.3d" gives five spaces and "005".
    padding.zero = s.zero && s.precision < 0;
    putPadded(sink, padding, prefix, body);
}

void putString(Sink& sink, const Conversion& s, const char* text) {
    if (text == nullptr) text = "(null)";
    std::size_t length = std::strlen(text);
    if (s.precision >= 0) length = std::min(length, static_cast<std::size_t>(s.precision));
    Conversion padding = s;
    padding.zero = false;
    putPadded(sink, padding, "", {text, length});
}

}  // namespace

int formatText(char* out, std::size_t capacity, const char* format, va_list args) {
    if (out == nullptr || capacity == 0) return 0;
    Sink sink(out, std::min(capacity, kFormatLimit));
    if (format == nullptr) return sink.finish();
    va_list ap;
    // Reading from a copy leaves the caller's list where it was. putInteger takes the copy by
    // reference, so its read moves on to the argument of the next conversion.
    va_copy(ap, args);
    for (const char* p = format; *p != '\0';) {
        if (*p != '%') {
            sink.put(*p++);
            continue;
        }
        const char* start = p++;
        const Conversion s = readConversion(p);
        switch (s.type) {
        case '%': sink.put('%'); break;
        case 's': putString(sink, s, va_arg(ap, const char*)); break;
        case 'c': {
            const char c = static_cast<char>(va_arg(ap, int));
            Conversion padding = s;
            padding.zero = false;
            putPadded(sink, padding, "", {&c, 1});
            break;
        }
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X': putInteger(sink, s, ap); break;
        // No argument is read for an unknown letter, so the conversions after it still get the
        // arguments in turn.
        default: sink.put({start, static_cast<std::size_t>(p - start)}); break;
        }
    }
    va_end(ap);
    return sink.finish();
}

}  // namespace zelk::user

// The platform's limit of 1024 bytes stands in for the caller's unknown buffer size.
int wsprintf(LPSTR lpOutput, LPCSTR lpFormat, ...) {
    va_list args;
    va_start(args, lpFormat);
    const int n = zelk::user::formatText(lpOutput, zelk::user::kFormatLimit, lpFormat, args);
    va_end(args);
    return n;
}
