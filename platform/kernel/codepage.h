// Windows-1252, the one 8-bit code page of the program's text, and UTF-16, the text of
// resource templates and of the window system; the one table and the one UTF-8 encoder behind
// them are also the classic MultiByteToWideChar and WideCharToMultiByte of platform.h.
#pragma once

#include <string>
#include <string_view>

namespace zelk::kernel {

// A character with no 8-bit form becomes '?'; a surrogate pair is one character.
std::string toWindows1252(std::u16string_view text);
std::u16string fromWindows1252(std::string_view text);
// The 8-bit text as UTF-8, as files and the file system spell it.
std::string utf8FromWindows1252(std::string_view text);

// Upper case for the letters of Windows-1252, as names of resources compare.
char16_t upperCase1252(char16_t c);

}  // namespace zelk::kernel
