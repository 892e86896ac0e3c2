/*
 * zelkmap_ids.h -- the resource names and the command and control identifiers that
 * ZELKMAP.rc and the program share. Plain #defines only: windres reads this file too.
 */
#ifndef ZELKMAP_IDS_H
#define ZELKMAP_IDS_H

/* resource names for the code; the script writes them as bare words, since windres joins
   a quoted name to a quoted file name before it */
#ifndef RC_INVOKED
#define MNU_MAIN "MNU_MAIN"
#define MNU_MAP "MNU_MAP" /* the map's own menu: one pop-up, shown at the pointer */
#define DLG_ABOUT "DLG_ABOUT"
#define DLG_DATA "DLG_DATA"
#define DLG_DATA_HELP "DLG_DATA_HELP"
#define BM_ZELK_MAP "BM_ZELK_MAP"
#define IC_ZELK_MAP "IC_ZELK_MAP"
#define ACC_MAIN "ACC_MAIN"
#define ZELKMAP_HLP "ZELKMAP.HLP" /* the help file, in the resources */
#endif

/* the storm picker, for a file of many storms */
#ifndef RC_INVOKED
#define DLG_PICK_STORM "DLG_PICK_STORM"
#endif

/* the edit position dialog, run from the map's context menu */
#ifndef RC_INVOKED
#define DLG_EDIT_POSITION "DLG_EDIT_POSITION"
#endif

/* commands of the main window */
#define IDM_QUIT 1 /* no menu item */
#define IDM_NEW 101
#define IDM_OPEN 102
#define IDM_SAVE 103
#define IDM_SAVEAS 104
#define IDM_PRINT 105
#define IDM_PAGESETUP 106
#define IDM_PRINTSETUP 107
#define IDM_EXIT 108
#define IDM_DATA 200 /* no menu item */
#define IDM_EDIT 201
#define IDM_HELPINDEX 901
#define IDM_HELPKEYBOARD 902
#define IDM_HELPCOMMANDS 903
#define IDM_HELPPROCEDURES 904
#define IDM_HELPUSING 905
#define IDM_ABOUT 999
/* given by a key (and the map's context menu), not by the menu bar */
#define IDM_PASTE 320 /* an NHC advisory from the clipboard */

/* commands of the map's context menu */
#define IDM_TRACKLINE 340
#define IDM_INTENSITY 341
#define IDM_DAILYLABELS 342
#define IDM_LEGEND 343
#define IDM_SEASONLAYER 344 /* checked while a season is shown; unchecking takes it away */
#define IDM_OPENSEASONSTORM 345 /* "&Open Mitch 1998": added to the menu opened on a season's storm */
#define IDM_FORECAST 346
#define IDM_WINDFIELD 347
#define IDM_EDITPOSITION 350
#define IDM_REMOVEPOSITION 351

/* controls of the storm data dialog and the data help dialog */
#define IDD_STATIC (-1) /* labels, frames and controls that are only shown */
#define IDD_HELP 998
#define IDD_SAVE 1001
#define IDD_DATE 1002
#define IDD_TIME 1003
#define IDD_LONGITUDE 1004
#define IDD_LATITUDE 1005
#define IDD_LIST 1006
#define IDD_STORMNAME 1007
#define IDD_HELPTEXT 1008

/* controls of the storm picker */
#define IDD_PICKFILTER 1101
#define IDD_PICKLIST 1102
#define IDD_PICKCOUNT 1103
#define IDD_PICKSEASON 1104 /* the selected storm's year as the season layer */

/* the edit position dialog's intensity fields; its position fields are the storm data dialog's */
#define IDD_STATUS 1201
#define IDD_WIND 1202
#define IDD_PRESSURE 1203

/* help contexts: the topics the program asks WinHelp for by number */
#define IDH_KEYBOARD 902
#define IDH_COMMANDS 903
#define IDH_PROCEDURES 904
#define IDH_DATADLG 2001     /* the STORM DATA dialog */
#define IDH_DATAHELPDLG 2002 /* the STORM DATA HELP dialog */
#define IDH_ABOUTDLG 2003    /* the About box */
#define IDH_PICKDLG 2004     /* the storm picker */
#define IDH_MAPMENU 2010     /* the map's context menu and its view options */
#define IDH_EDITDLG 2011     /* the EDIT POSITION dialog */
#define IDH_PASTE 2020       /* plotting an NHC advisory */

/* the script cannot include platform.h, which defines these for the code */
#ifdef RC_INVOKED
#define IDOK 1
#define IDCANCEL 2
#define VK_F1 0x70
#endif

#endif
