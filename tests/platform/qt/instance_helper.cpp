// A program for the entry's tests: says what WinMain was given, and the first instance then
// runs until its standard input closes.
#include "platform.h"

#include <unistd.h>
#include <cstdio>

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow) {
    std::printf("instance=%u prev=%u show=%d cmd=[%s]\n", hInstance, hPrevInstance, nCmdShow, lpszCmdLine);
    std::fflush(stdout);
    if (hPrevInstance) return 0;
    char c;
    while (::read(0, &c, 1) > 0) {}
    return 7;
}
