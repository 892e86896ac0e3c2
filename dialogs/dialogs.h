/*
 * dialogs.h -- the storm data dialog (DLG_DATA) and the data help dialog (DLG_DATA_HELP),
 * each run modally with DialogBox through a procedure instance.
 */
#ifndef ZELK_DIALOGS_H
#define ZELK_DIALOGS_H

#include "platform.h"

/* the procedure instance of DATAHELPDLGPROC while the data help dialog runs */
extern FARPROC fpDataHelpProc;

BOOL CALLBACK DATADLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DATAHELPDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam);

#endif
