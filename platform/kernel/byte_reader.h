// A bounds-checked little-endian cursor over resource data. The first read past the end
// fails the reader for good: later reads give zeros and ok() stays false.
#pragma once

#include "platform/kernel/resources.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelk::kernel {

class ByteReader {
public:
    explicit ByteReader(Bytes data) : data_(data) {}

    bool ok() const { return ok_; }
    std::size_t pos() const { return pos_; }
    std::size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }

    std::uint16_t peek16() const { return remaining() >= 2 ? load16(pos_) : 0; }
    std::uint16_t u16();
    std::uint32_t u32();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    Bytes take(std::size_t n);
    void skip(std::size_t n) { take(n); }
    void alignTo(std::size_t n) { skip((n - pos_ % n) % n); }
    // UTF-16 text up to its terminating zero, which is consumed.
    std::u16string text16();

private:
    bool need(std::size_t n);
    std::uint16_t load16(std::size_t at) const { return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8)); }

    Bytes data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

inline bool ByteReader::need(std::size_t n) {
    if (ok_ && data_.size() - pos_ >= n) {
        return true;
    }
    ok_ = false;
    return false;
}

inline std::uint16_t ByteReader::u16() {
    if (!need(2)) {
        return 0;
    }
    std::uint16_t v = load16(pos_);
    pos_ += 2;
    return v;
}

inline std::uint32_t ByteReader::u32() {
    std::uint32_t lo = u16();
    std::uint32_t hi = u16();
    return lo | (hi << 16);
}

inline Bytes ByteReader::take(std::size_t n) {
    if (!need(n)) {
        return {};
    }
    Bytes part = data_.subspan(pos_, n);
    pos_ += n;
    return part;
}

inline std::u16string ByteReader::text16() {
    std::u16string text;
    for (;;) {
        std::uint16_t c = u16();
        if (!ok_ || c == 0) {
            return ok_ ? text : std::u16string{};
        }
        text.push_back(static_cast<char16_t>(c));
    }
}

}  // namespace zelk::kernel
