/*
 * ZELKMAP.h -- what the program's start-up and frame window share with other modules and tests:
 * the main window and its window procedure.
 */
#ifndef ZELK_ZELKMAP_H
#define ZELK_ZELKMAP_H

#include "platform.h"

extern HWND hWndMain; /* the main window, from InitInstance to the end of the run */

LONG FRAMEWINPROC(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam);

#endif
