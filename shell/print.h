/*
 * print.h -- File > Print, Page setup and Printer setup, and the map saved as a picture.
 * Each says why in a message box when it fails; a cancelled dialog changes nothing.
 */
#ifndef ZELK_SHELL_PRINT_H
#define ZELK_SHELL_PRINT_H

#include "platform.h"

BOOL PrintMap(HWND hWnd);
BOOL PageSetup(HWND hWnd);
BOOL PrinterSetup(HWND hWnd);
BOOL SaveMapPicture(HWND hWnd, LPCSTR lpszFileName);

#endif
