/*
 * print.h -- File > Print, Page setup and Printer setup.
 * Each says why in a message box when it fails; a cancelled dialog changes nothing.
 */
#ifndef ZELK_SHELL_PRINT_H
#define ZELK_SHELL_PRINT_H

#include "platform.h"

BOOL PrintMap(HWND hWnd);
BOOL PageSetup(HWND hWnd);
BOOL PrinterSetup(HWND hWnd);

#endif
