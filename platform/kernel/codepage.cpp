/*
 * Converts text between UTF-16, Windows-1252 and UTF-8, both for the string helpers and for the
 * two Win32 conversion functions at the end. They share the per-character helpers: fromByte and
 * byteFor for the code page, decodeUtf8 and encodeUtf8 for UTF-8, and codeAt for surrogate pairs.
 * The Win32 functions take the input one character at a time, and with an output size of 0 they
 * only count. On failure they return 0 and set the last error, while toWindows1252 reports nothing
 * and puts '?' for what the code page lacks.
 */
#include "platform/kernel/codepage.h"

#include "platform.h"

#include <array>
#include <cstring>

namespace zelk::kernel {
namespace {

// 0x80-0x9F; the five bytes the code page leaves undefined keep their C1 code points.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char16_t fromByte(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b}; }

// The byte for a code point; -1 when the code page has none.
int byteFor(char32_t c) {
    // These ranges have the same values in the code page and in Unicode, so only the rest needs
    // the search: 0x20AC is found at index 0 and gives 0x80, while 0x0085 is not in the table and
    // gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// The code point of the UTF-8 sequence at p and its length; 0 when it is ill-formed (a stray or
// cut sequence, an overlong form, a surrogate, past U+10FFFF).
int decodeUtf8(const unsigned char* p, std::size_t n, char32_t* code) {
    const unsigned char b = p[0];
    int length;
    char32_t least;
    if (b < 0x80) {
        *code = b;
        return 1;
    }
    // 0x80-0xBF can only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms,
    // so these bytes drop to the final else.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, *code = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, *code = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, *code = b & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a cut sequence.
    if (n < static_cast<std::size_t>(length)) return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        *code = (*code << 6) | (p[i] & 0x3F);
    }
    // The overlong test needs the whole value: E0 80 80 decodes to 0, below the 0x800 that three
    // bytes must reach.
    if (*code < least || *code > 0x10FFFF || (*code >= 0xD800 && *code <= 0xDFFF)) return 0;
    return length;
}

// The one UTF-8 encoder: the code point's bytes into out (room for 4), and their count.
int encodeUtf8(char32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The code point at text[i] and the units it takes; a lone surrogate stands for itself.
char32_t codeAt(const WCHAR* text, int n, int i, int* units) {
    const char32_t c = text[i];
    if (isHighSurrogate(c) && i + 1 < n && isLowSurrogate(text[i + 1])) {
        *units = 2;
        // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    *units = 1;
    return c;
}

bool isOurPage(UINT page) { return page == CP_ACP || page == 1252; }

int failed(DWORD code) {
    SetLastError(code);
    return 0;
}

}  // namespace

std::string toWindows1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A whole pair becomes one '?', as it does by default in WideCharToMultiByte; a lone
        // surrogate goes through byteFor and also gives one.
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
            out.push_back('?');
        } else {
            const int b = byteFor(c);
            out.push_back(b < 0 ? '?' : static_cast<char>(b));
        }
    }
    return out;
}

std::u16string fromWindows1252(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text) out.push_back(fromByte(static_cast<unsigned char>(ch)));
    return out;
}

std::string utf8FromWindows1252(std::string_view text) {
    std::string out;
    char bytes[4];
    for (char ch : text) {
        const int n = encodeUtf8(fromByte(static_cast<unsigned char>(ch)), bytes);
        out.append(bytes, static_cast<std::size_t>(n));
    }
    return out;
}

char16_t upperCase1252(char16_t c) {
    // 0xF7 is the division sign, and 0x20 below it is the multiplication sign, not a capital. 0xFF
    // is left to the switch, as its capital lies outside this block.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<char16_t>(c - 0x20);
    }
    switch (c) {
    case 0x0161: return 0x0160;  // š
    case 0x0153: return 0x0152;  // œ
    case 0x017E: return 0x017D;  // ž
    case 0x00FF: return 0x0178;  // ÿ
    default: return c;
    }
}

}  // namespace zelk::kernel

using namespace zelk::kernel;

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar) {
    if (lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && lpWideCharStr == nullptr) || (!isOurPage(CodePage) && CodePage != CP_UTF8))
        return failed(ERROR_INVALID_PARAMETER);
    const auto* p = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    // With -1 the terminating zero is converted and counted too, so "A" returns 2; with an
    // explicit length no zero is added.
    const std::size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<std::size_t>(cbMultiByte);
    int nOut = 0;
    WCHAR units[2];
    for (std::size_t i = 0; i < n;) {
        int nUnits = 1;
        if (isOurPage(CodePage)) {
            units[0] = fromByte(p[i++]);
        } else {
            char32_t code;
            const int taken = decodeUtf8(p + i, n - i, &code);
            if (taken == 0) {
                if (dwFlags & MB_ERR_INVALID_CHARS) return failed(ERROR_NO_UNICODE_TRANSLATION);
                code = kReplacement;
            }
            // Only one byte is skipped after an ill-formed sequence, so a valid character right
            // behind it survives: E2 82 41 gives two U+FFFD and then 'A'.
            i += taken == 0 ? 1 : static_cast<std::size_t>(taken);
            if (code >= 0x10000) {
                // 0x1F600 less 0x10000 is 0xF600: its upper 10 bits give D83D, its lower 10 give
                // DE00.
                units[0] = static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10));
                units[1] = static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF));
                nUnits = 2;
            } else {
                units[0] = static_cast<WCHAR>(code);
            }
        }
        if (cchWideChar > 0) {
            // Tested for both units at once, so a pair is never split; what was written before the
            // failure stays in the buffer.
            if (nOut + nUnits > cchWideChar) return failed(ERROR_INSUFFICIENT_BUFFER);
            std::memcpy(lpWideCharStr + nOut, units, sizeof(WCHAR) * static_cast<std::size_t>(nUnits));
        }
        nOut += nUnits;
    }
    return nOut;
}

int WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar) {
    const bool utf8 = CodePage == CP_UTF8;
    // UTF-8 never uses a default character, so passing either of the last two arguments with it is
    // an error.
    if (lpWideCharStr == nullptr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && lpMultiByteStr == nullptr) || (!isOurPage(CodePage) && !utf8) ||
        (utf8 && (lpDefaultChar != nullptr || lpUsedDefaultChar != nullptr)))
        return failed(ERROR_INVALID_PARAMETER);
    int n = cchWideChar;
    if (n == -1) {
        n = 0;
        while (lpWideCharStr[n] != 0) ++n;
        ++n;  // and the zero
    }
    // Cleared once before the loop, so a single unmapped character anywhere leaves it TRUE.
    if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
    int nOut = 0;
    char bytes[4];
    for (int i = 0; i < n;) {
        int units;
        const char32_t code = codeAt(lpWideCharStr, n, i, &units);
        i += units;
        int nBytes = 1;
        if (utf8) {
            // codeAt passes a lone surrogate through, and UTF-8 has no valid form for one.
            nBytes = encodeUtf8(isHighSurrogate(code) || isLowSurrogate(code) ? kReplacement : code, bytes);
        } else {
            const int b = byteFor(code);
            if (b < 0 && lpUsedDefaultChar) *lpUsedDefaultChar = TRUE;
            bytes[0] = b >= 0 ? static_cast<char>(b) : lpDefaultChar ? *lpDefaultChar : '?';
        }
        if (cbMultiByte > 0) {
            if (nOut + nBytes > cbMultiByte) return failed(ERROR_INSUFFICIENT_BUFFER);
            std::memcpy(lpMultiByteStr + nOut, bytes, static_cast<std::size_t>(nBytes));
        }
        nOut += nBytes;
    }
    return nOut;
}
