/*
 * DIALOGS.h -- the storm data dialog (DLG_DATA), the data help dialog (DLG_DATA_HELP), the storm
 * picker (DLG_PICK_STORM) and the edit position dialog (DLG_EDIT_POSITION), and RunDialog, which
 * runs a dialog modally with DialogBox
 * through a procedure instance.
 */
#ifndef ZELK_DIALOGS_H
#define ZELK_DIALOGS_H

#include "dialogs/FAILURE.h"
#include "files/hurdat2.h"
#include "platform.h"

/* the procedure instance of DATAHELPDLGPROC while the data help dialog runs */
extern FARPROC fpDataHelpProc;

/* runs the dialog lpTemplate owned by hWndOwner; *pfpInstance holds the procedure instance
   while it runs and is 0 again after; returns what DialogBox returned */
int RunDialog(HWND hWndOwner, LPCSTR lpTemplate, FARPROC lpProc, FARPROC* pfpInstance);

BOOL CALLBACK DATADLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam);
BOOL CALLBACK DATAHELPDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam);

/* The storm picker (DLG_PICK_STORM): the caller sets the storms it offers before DialogBox;
   when it ends, nPickedStorm is the index of the storm chosen, or -1. */
extern const STORMENTRY* lpPickStorms;
extern int nPickStorms;
extern int nPickedStorm;
/* TRUE when it ended by Season: the picked storm's year is to be shown as the season layer */
extern BOOL bPickedSeason;

BOOL CALLBACK PICKDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam);

/* The edit position dialog (DLG_EDIT_POSITION): the caller sets the row it edits before DialogBox;
   it ends with IDOK when it has put the fields back in that row, IDCANCEL when nothing changed. */
extern int nEditRow;

BOOL CALLBACK EDITDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam);

#endif
