/*
 * PRINTCMD.h -- File > Print, Page setup and Printer setup.
 * Each says why in a message box when it fails; a cancelled dialog changes nothing.
 */
#ifndef ZELK_PRINTCMD_H
#define ZELK_PRINTCMD_H

#include "platform.h"

BOOL PrintMap(HWND hWnd);
BOOL PageSetup(HWND hWnd);
BOOL PrinterSetup(HWND hWnd);

#endif
