/*
 * ZELKMAP.h -- what the program's start-up and frame window share with other modules and tests:
 * the main window, its window procedure and what it takes from a later start.
 */
#ifndef ZELK_ZELKMAP_H
#define ZELK_ZELKMAP_H

#include "platform.h"

/* what a WM_COPYDATA from a later start carries: the whole name of a file to open, with its zero */
#define CD_OPENFILE 0x5A4F

extern HWND hWndMain; /* the main window, from InitInstance to the end of the run */

LONG FRAMEWINPROC(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam);

#endif
