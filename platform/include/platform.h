/*
 * platform.h -- the windowing, drawing and kernel calls that ZELKMAP makes, in the classic
 * 16-bit platform's own names and values, and nothing more.
 *
 * What exists: window classes and windows, one message queue, update regions and painting,
 * class menus, modal dialogs from templates with EDIT, LISTBOX, BUTTON and STATIC controls,
 * pens and lines, memory device contexts and device-independent bitmaps with StretchBlt,
 * named resources, procedure instances, and the process entry that calls WinMain.
 * One instance at a time: a later start reaches the running one's window through FindWindow and
 * hands it bytes with WM_COPYDATA.
 * Accelerator tables and WinHelp: one help window, not modal, showing the topics of a help
 * file that lives in the program's resources. A control may be subclassed (SetWindowLongPtr):
 * its new procedure then hears each key going down in it, as WM_KEYDOWN, before the control
 * acts on it.
 * Global memory blocks, for what a dialog hands back (the printer's names) and for the
 * clipboard's text.
 * Files: whole-file reading, and writing that only ever replaces a file whole (see _lcreat);
 * the common file dialogs (and the user's home folder to start them in) and message boxes,
 * run modally as dialog boxes are.
 * Printing: the print and page setup dialogs, printer device contexts with their document and
 * page calls, one line of text in the device's own font (black on white), and PNG pictures.
 * The mouse in a client area, pop-up menus made at run time or loaded from a MENU resource
 * (TrackPopupMenu), window timers,
 * one tip window beside the pointer, and the settings file through the private profile calls.
 * The clipboard, for reading its text (CF_TEXT) into a global memory block that GlobalLock opens;
 * two calls of our own ask for it ahead, and a posted message tells when the owner has answered.
 * Fonts: CreateFont for a small face whose glyphs are rendered once, when it is made.
 *
 * Text colours for a made font's glyphs and their cell (SetTextColor, SetBkColor, SetBkMode).
 *
 * Left out on purpose: brushes, regions as objects, mapping modes,
 * writing to the clipboard and its other formats, timer procedures, hooks, modeless dialogs,
 * ordinal resources beyond the stock cursor, and every call the program does not make.
 *
 * Handles are 16-bit, as on the classic platform; a bad handle gets the call's failure value.
 * Integers passed as int are taken modulo 2^16 where the platform keeps 16 bits.
 * LPARAM is wide enough for a pointer on this host (the classic platform's far pointer
 * fitted its 32 bits; a 64-bit pointer does not).
 */
#ifndef ZELK_PLATFORM_H
#define ZELK_PLATFORM_H

#include <cstddef> /* NULL, which the classic header always brought */
#include <cstdint>

/* ---- types ---------------------------------------------------------------------------- */

typedef int16_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t UINT;
typedef WORD WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LONG_PTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef uint16_t WCHAR; /* a UTF-16 code unit */
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef DWORD COLORREF;

typedef WORD HANDLE;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBITMAP;
typedef HANDLE HBRUSH;
typedef HANDLE HFONT;
typedef HANDLE HINSTANCE;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HMENU;
typedef HANDLE HACCEL;
typedef HANDLE HGLOBAL;

typedef LONG (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
/* A procedure instance; here it has the dialog procedure's shape so no cast is needed. */
typedef DLGPROC FARPROC;

#define FAR
#define PASCAL
#define CALLBACK
#define TRUE 1
#define FALSE 0
#define NULL_HANDLE 0

struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

struct POINT {
    int16_t x;
    int16_t y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

/* What WM_COPYDATA's lParam points to: bytes handed to a window, valid only during the call. */
struct COPYDATASTRUCT {
    DWORD dwData; /* what the bytes are, as sender and receiver agree */
    DWORD cbData;
    void* lpData;
};

/* ---- printing and pictures: types ----------------------------------------------------- */

/* The printer and page chosen are kept by the layer for the run (and in the user's settings);
   the dialog takes a device mode only for the orientation the program proposes, and hands the
   names back. */
struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;  /* in: 0, or a DEVMODE whose orientation the dialog starts with unless Page setup chose one */
    HGLOBAL hDevNames; /* out: the DEVNAMES chosen, which the caller frees with GlobalFree */
    HDC hDC; /* out: the printer device context, with PD_RETURNDC */
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies; /* out */
};

/* A device mode: of its fields only the orientation is read, when dmFields holds DM_ORIENTATION. */
#define DM_ORIENTATION 0x00000001L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
struct DEVMODE {
    DWORD dmFields;
    short dmOrientation;
};

/* Offsets from the block's start to the driver's, the device's and the output's names; the
   output is the file's whole name when printing to a file, else empty. */
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};

/* 32-bit points and rectangles, for paper sizes that 16 bits cannot hold. */
struct POINTL {
    LONG x;
    LONG y;
};

struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

/* Sizes in hundredths of a millimetre (PSD_INHUNDREDTHSOFMILLIMETERS), written back. */
struct PAGESETUPDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    DWORD Flags;
    POINTL ptPaperSize;
    RECTL rtMargin;
};

/* The document's name for the print queue; there is no output file of the program's own:
   printing to a file is chosen in the print dialog. */
struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
};

/* An integer resource identifier in the place of a name (the stock cursor). */
#define MAKEINTRESOURCE(i) ((LPCSTR)(std::uintptr_t)(WORD)(i))
#define FW_NORMAL 400
#define ANSI_CHARSET 0
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define VARIABLE_PITCH 2
#define FF_SWISS 0x20
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))

/* ---- constants ------------------------------------------------------------------------ */

/* messages */
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_COPYDATA 0x004A
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MOUSELEAVE 0x02A3

/* mouse messages: wParam holds the buttons and keys down, lParam the client point (x low, y high) */
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

/* class styles */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

/* window styles */
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define DS_ABSALIGN 0x01L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L

/* control styles */
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_BLACKFRAME 0x07L

/* show states */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

/* window words */
#define GWW_HINSTANCE (-6)
#define GWLP_WNDPROC (-4)

/* dialog commands */
#define IDOK 1
#define IDCANCEL 2

/* list box messages and results */
#define LB_ADDSTRING 0x0401
#define LB_RESETCONTENT 0x0405
#define LB_SETCURSEL 0x0407
#define LB_GETCURSEL 0x0409
#define LB_GETTEXT 0x040A
#define LB_GETCOUNT 0x040C
#define LB_GETITEMDATA 0x041A
#define LB_SETITEMDATA 0x041B
#define LB_ERR (-1)

/* notification codes: the high word of a control's WM_COMMAND lParam */
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define EN_CHANGE 0x0300

/* stock cursor */
#define IDC_ARROW MAKEINTRESOURCE(32512)

/* system colours */
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18

/* pens and raster operations */
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define SRCCOPY 0x00CC0020L
#define BLACKONWHITE 1

/* virtual keys; a letter or digit key is its upper-case character */
#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_PRIOR 0x21 /* Page Up */
#define VK_NEXT 0x22  /* Page Down */
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28

/* accelerators and help */
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_APPS 0x5D /* the Menu key */
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_HELPONHELP 0x0004
#define HELPINFO_WINDOW 0x0001

/* What a dialog procedure's WM_HELP points to (lParam): F1 was pressed in the dialog. */
struct HELPINFO {
    UINT cbSize;
    int iContextType;   /* HELPINFO_WINDOW */
    int iCtrlId;        /* the control with the focus, or -1 */
    HANDLE hItemHandle; /* that control, or the dialog */
    DWORD dwContextId;
    POINT MousePos;
};

/* printing */
#define PD_ALLPAGES 0x00000000L
#define PD_NOSELECTION 0x00000004L
#define PD_NOPAGENUMS 0x00000008L
#define PD_PRINTSETUP 0x00000040L
#define PD_RETURNDC 0x00000100L
#define PSD_INHUNDREDTHSOFMILLIMETERS 0x00000008L
#define CDERR_DIALOGFAILURE 0xFFFF
#define PDERR_LOADDRVFAILURE 0x1005
#define PDERR_CREATEICFAILURE 0x100A
#define SP_ERROR (-1)
#define HORZRES 8
#define VERTRES 10
#define LOGPIXELSX 88
#define LOGPIXELSY 90

/* ---- windows -------------------------------------------------------------------------- */

BOOL RegisterClass(const WNDCLASS* lpWndClass);
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* lpParam);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL DestroyWindow(HWND hWnd);
void GetClientRect(HWND hWnd, RECT* lpRect);
void SetWindowText(HWND hWnd, LPCSTR lpString);
WORD GetWindowWord(HWND hWnd, int nIndex);
/* A control's parent dialog; a dialog's or a window's owner. */
HWND GetParent(HWND hWnd);
/*
 * Subclassing: GWLP_WNDPROC puts lpfn (a WNDPROC) in the place of the window's procedure and
 * gives back the one it replaces, which the new one passes what it leaves alone with
 * CallWindowProc. On this host a procedure does not fit the 32 bits of SetWindowLong, hence
 * the pointer-wide form. 0 for a bad handle or index.
 */
LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
/* A top-level window of the class (and title, when given). In a later start, whose WinMain has a
   previous instance, FindWindow(class, NULL) gives the running instance's window of that class:
   the only message it takes is WM_COPYDATA, of at most 4096 bytes, which SendMessage copies across
   and answers TRUE once the running instance holds it. There the window procedure gets it when the
   program runs no modal loop (a dialog or a message box waits for its end first); only the latest
   waits, a later one replacing it. */
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);
BOOL IsIconic(HWND hWnd);
/* Brings the window in front of the others and activates it. */
BOOL BringWindowToTop(HWND hWnd);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);

/* ---- messages ------------------------------------------------------------------------- */

BOOL GetMessage(MSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
LONG DispatchMessage(const MSG* lpMsg);
BOOL PostMessage(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam);
LONG SendMessage(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
LONG DefWindowProc(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam);

/* ---- painting ------------------------------------------------------------------------- */

void InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);

/* ---- dialogs -------------------------------------------------------------------------- */

int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, FARPROC lpDialogFunc);
void EndDialog(HWND hDlg, int nResult);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT wMsg, WPARAM wParam, LPARAM lParam);
int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
/* the focus to a control of a running dialog, its text selected; returns the control that had it,
   0 when hWnd is no such control */
HWND SetFocus(HWND hWnd);
int wsprintf(LPSTR lpOutput, LPCSTR lpFormat, ...);

/* ---- drawing -------------------------------------------------------------------------- */

HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject);
BOOL DeleteObject(HGDIOBJ hObject);
DWORD MoveTo(HDC hDC, int X, int Y);
BOOL LineTo(HDC hDC, int X, int Y);
/* Lines from each point to the next, each leaving out its end point as LineTo does; the current
   position is neither used nor changed. */
BOOL Polyline(HDC hDC, const POINT* lpPoints, int nCount);
HDC CreateCompatibleDC(HDC hDC);
BOOL DeleteDC(HDC hDC);
/* A font of the face, -nHeight (or nHeight) pixels tall; 0 gives the face's smallest legible size,
   and "Small Fonts" is the system's smallest legible font. The other arguments are taken as given
   and not honoured. Glyphs are drawn whole pixels, black, by TextOut and measured by GetTextExtent
   while the font is selected; 0 when the face cannot be had or its cell exceeds 32 pixels. */
HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, BYTE fbItalic,
                 BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet, BYTE fbOutputPrecision, BYTE fbClipPrecision,
                 BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace);
BOOL StretchBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int XSrc, int YSrc, int nSrcWidth,
                int nSrcHeight, DWORD dwRop);

/* ---- the mouse, timers and the tip window ------------------------------------------------ */

/*
 * Mouse messages go to the window whose client area the pointer is over; WM_MOUSEMOVE is
 * combined with one still waiting, and WM_MOUSELEAVE comes whenever the pointer leaves the client
 * area, as if TrackMouseEvent had asked for it. DefWindowProc turns WM_RBUTTONUP into
 * WM_CONTEXTMENU (lParam the screen point), and the Menu key or Shift+F10 into WM_CONTEXTMENU
 * with lParam -1.
 */
void ClientToScreen(HWND hWnd, POINT* lpPoint);
void ScreenToClient(HWND hWnd, POINT* lpPoint);
BOOL IsWindowEnabled(HWND hWnd);
/* WM_TIMER (wParam nIDEvent) every uElapse milliseconds, after paints, until KillTimer; no
   timer procedure. Not 0 when the timer runs. */
UINT SetTimer(HWND hWnd, UINT nIDEvent, UINT uElapse, void* lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT nIDEvent);
/* The one call without a classic original here: a tip window with the text, just below and
   right of the client point (x, y) of hWnd, in the system's tip colours; it replaces a tip shown
   before. Nothing is shown while a menu or a modal dialog is open or hWnd is disabled; the tip
   goes at HideToolTip, at any key or click, and when the window is hidden or loses the focus. */
BOOL ShowToolTip(HWND hWnd, int x, int y, LPCSTR lpszText);
void HideToolTip(void);

/* ---- pop-up menus --------------------------------------------------------------------- */
/* made at run time or loaded from a MENU resource and shown with TrackPopupMenu */

#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_UNCHECKED 0x0000
#define MF_BYCOMMAND 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_CHECKED 0x0008
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define TPM_LEFTALIGN 0x0000
#define TPM_RIGHTBUTTON 0x0002

HMENU CreatePopupMenu(void);
/* A MENU resource as a menu of its own, to be freed with DestroyMenu; 0 when there is none. */
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);
/* The pop-up at position nPos of the menu, which stays its menu's and goes with it; 0 for none. */
HMENU GetSubMenu(HMENU hMenu, int nPos);
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
/* Each returns the item's state before (MF_CHECKED / MF_GRAYED bits), or -1 when there is no such item. */
int CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
int EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
/*
 * Shows the menu at the screen point (x, y) and runs the platform's modal loop until it closes;
 * an item chosen posts WM_COMMAND with its identifier to hWnd. FALSE when it could not be shown.
 * The menu stays the caller's, to be freed with DestroyMenu.
 */
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
BOOL DestroyMenu(HMENU hMenu);

/* ---- the settings file ---------------------------------------------------------------- */

/* The one file name the private profile calls take: it stands for the user's settings file. */
#define ZELKMAP_INI "ZELKMAP.INI"

/*
 * The private profile of the program: the file name ZELKMAP_INI stands for the user's settings
 * file; a section is a group of it. GetPrivateProfileInt gives nDefault for a key that is missing,
 * a value that is not wholly a decimal integer, any other file name or a file that cannot be read.
 * GetPrivateProfileString copies the value as the file spells it after the "=" (nothing trimmed,
 * no quotes taken off), else lpDefault, cut to nSize - 1 characters and zero-terminated; it gives
 * the characters copied. Both section and key must be named.
 * WritePrivateProfileString keeps the text (NULL removes the key); FALSE when it could not.
 * A settings file that cannot be used (not a regular file, or over 1 MiB) is neither read nor
 * written, and the first refusal of a run is told in a message box.
 */
int GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName);
int GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                            int nSize, LPCSTR lpFileName);
BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

/* ---- keyboard accelerators and help ------------------------------------------------------ */

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);
BOOL WinHelp(HWND hWndMain, LPCSTR lpszHelp, UINT usCommand, DWORD ulData);

/* ---- resources and procedure instances ------------------------------------------------ */

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName);
FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(FARPROC lpProc);

/* ---- global memory -------------------------------------------------------------------- */

#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
HGLOBAL GlobalAlloc(UINT uFlags, DWORD dwBytes);
/* The block's bytes, valid until GlobalFree; NULL for a bad handle. */
void* GlobalLock(HGLOBAL hMem);
/* TRUE while the block is still locked. */
BOOL GlobalUnlock(HGLOBAL hMem);
/* 0 when freed, else the handle. */
HGLOBAL GlobalFree(HGLOBAL hMem);

/* ---- files ---------------------------------------------------------------------------- */

/* A file's name is the program's 8-bit text; the layer turns it into the file system's own. */
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)
#define OF_READ 0x0000
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

/* error numbers of GetLastError */
#define ERROR_SUCCESS 0
#define ERROR_FILE_NOT_FOUND 2
#define ERROR_PATH_NOT_FOUND 3
#define ERROR_ACCESS_DENIED 5
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_WRITE_PROTECT 19
#define ERROR_DISK_FULL 112
#define ERROR_FILENAME_EXCED_RANGE 206
#define ERROR_BAD_FILE_TYPE 222
#define ERROR_DIRECTORY 267
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_ALREADY_EXISTS 183
#define ERROR_NO_UNICODE_TRANSLATION 1113
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000

/* Opens an existing regular file for reading; a folder or a device is refused. */
HFILE _lopen(LPCSTR lpPathName, int iReadWrite);
/*
 * Makes a file to write that replaces lpPathName only when _lclose succeeds: the bytes go to a
 * new file in the same folder, which _lclose flushes to the disk and renames over the named one.
 * Until then, and whenever a write or _lclose fails, the named file stays exactly as it was.
 * A folder, a device or a pipe of that name is refused.
 */
HFILE _lcreat(LPCSTR lpPathName, int iAttribute);
LONG _hread(HFILE hFile, void* lpBuffer, LONG lBytes);
LONG _hwrite(HFILE hFile, const void* lpBuffer, LONG lBytes);
LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin);
/* 0 when the file is closed, and for a written file in place; HFILE_ERROR when not. */
HFILE _lclose(HFILE hFile);
/* A new folder; FALSE (ERROR_ALREADY_EXISTS) when something of that name is there already. */
BOOL CreateDirectory(LPCSTR lpPathName, void* lpSecurityAttributes);
/* Removes a file; a folder is refused. */
BOOL DeleteFile(LPCSTR lpFileName);
/* Renames a file or a folder; FALSE (ERROR_ALREADY_EXISTS) when the new name is taken. */
BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
/* Why the last file or text call failed, one of the ERROR_ numbers or another of the system's. */
DWORD GetLastError(void);
void SetLastError(DWORD dwErrCode);
/* The system's words for an error number (FORMAT_MESSAGE_FROM_SYSTEM); their length, 0 for none. */
DWORD FormatMessage(DWORD dwFlags, const void* lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                    DWORD nSize, void* Arguments);

/* The date and the time of day where the user is. */
typedef struct tagSYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME;
void GetLocalTime(SYSTEMTIME* lpSystemTime);

/* ---- text: the program's 8-bit code page and UTF-16, UTF-8 ----------------------------- */

/*
 * The program's 8-bit text is Windows-1252 (CP_ACP, code page 1252), whose five undefined bytes keep
 * their C1 code points, so every byte has exactly one character; files and the file system
 * hold UTF-8 (CP_UTF8). Lengths count bytes and code units; -1 is up to and with the zero.
 * With cchWideChar or cbMultiByte 0 the call returns the room needed and writes nothing.
 */
#define CP_ACP 0 /* the program's code page: 1252, which the calls take by its number too */
#define CP_UTF8 65001
#define MB_ERR_INVALID_CHARS 0x0008 /* ill-formed UTF-8 fails with ERROR_NO_UNICODE_TRANSLATION */

/* Code page 1252 or UTF-8 to UTF-16; without MB_ERR_INVALID_CHARS ill-formed UTF-8 gives U+FFFD. */
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar);
/*
 * UTF-16 to code page 1252 or UTF-8. For 1252 a character without a byte (a surrogate pair is
 * one character) becomes *lpDefaultChar, or '?' when it is NULL, and sets *lpUsedDefaultChar;
 * UTF-8 takes neither and writes a lone surrogate as U+FFFD.
 */
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);

/* ---- common dialogs and message boxes -------------------------------------------------- */

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; /* pairs of a description and patterns ("*.trk;*.txt"), each ended by a
                           zero, the list by a second zero */
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;   /* the pair to show first, from 1; the one chosen is written back */
    LPSTR lpstrFile;      /* the first name to show; the whole name chosen is written back */
    DWORD nMaxFile;       /* the size of lpstrFile, terminator included */
    LPSTR lpstrFileTitle; /* if given, the chosen name without its folder */
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir; /* the folder to show first; without it the folder last used */
    LPCSTR lpstrTitle;      /* the dialog's title; without it "Open" or "Save As" */
    DWORD Flags;
    WORD nFileOffset;    /* where the name without its folder starts in lpstrFile */
    WORD nFileExtension; /* where the extension starts in lpstrFile, after its point; 0 for none */
    LPCSTR lpstrDefExt;  /* added, after a point, to a typed name without an extension */
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};

#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L

/* why GetOpenFileName or GetSaveFileName gave FALSE: 0 when the user cancelled */
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003

/* message box styles and results */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* The user's own folders, for a file dialog's first folder. */
typedef LONG HRESULT;
#define S_OK 0
#define E_FAIL ((HRESULT)0x80004005L)
#define MAX_PATH 260
#define CSIDL_PROFILE 0x0028       /* the user's home folder */
#define CSIDL_LOCAL_APPDATA 0x001C /* the user's state: $XDG_STATE_HOME, else ~/.local/state */
#define CSIDL_FLAG_CREATE 0x8000   /* with a folder: made (for the user alone) when it is not there */
#define SHGFP_TYPE_CURRENT 0

/* Each runs modally, owned by hwndOwner / hWndParent, which stays disabled meanwhile. */
BOOL GetOpenFileName(OPENFILENAME* lpofn);
BOOL GetSaveFileName(OPENFILENAME* lpofn);
DWORD CommDlgExtendedError(void);
/* The button pressed (IDOK, IDYES...); Escape gives IDCANCEL where there is a Cancel; 0 on failure. */
int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, UINT wType);
/* The folder nFolder names, in the program's 8-bit text, into pszPath (MAX_PATH characters);
   E_FAIL when there is none or it cannot be spelled in that text or that room. */
HRESULT SHGetFolderPath(HWND hwndOwner, int nFolder, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);

/* ---- printing and pictures ------------------------------------------------------------ */

BOOL PrintDlg(PRINTDLG* lppd);
BOOL PageSetupDlg(PAGESETUPDLG* lppsd);
int StartDoc(HDC hDC, const DOCINFO* lpdi);
int StartPage(HDC hDC);
int EndPage(HDC hDC);
int EndDoc(HDC hDC);
int AbortDoc(HDC hDC);
int GetDeviceCaps(HDC hDC, int nIndex);
HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight);
BOOL TextOut(HDC hDC, int X, int Y, LPCSTR lpString, int nCount);
DWORD GetTextExtent(HDC hDC, LPCSTR lpString, int nCount);
/* The colours of a made font's glyphs and of the cell TextOut fills under them (black on white
   in a new device context); the previous colour, or CLR_INVALID for a bad handle. The device's
   own font is drawn black on white whatever they are. */
#define CLR_INVALID 0xFFFFFFFFL
COLORREF SetTextColor(HDC hDC, COLORREF crColor);
COLORREF SetBkColor(HDC hDC, COLORREF crColor);
/* OPAQUE fills the cell (as a new device context does), TRANSPARENT draws the glyphs alone; the
   previous mode, 0 for a bad handle or mode. */
#define TRANSPARENT 1
#define OPAQUE 2
int SetBkMode(HDC hDC, int nBkMode);
/* A call without a classic original: the bitmap's pixels as a PNG picture, written to a
   file made with _lcreat, which then replaces the named file whole at _lclose or not at all. */
BOOL WriteBitmapPNG(HFILE hFile, HBITMAP hBitmap);

/* ---- the clipboard -------------------------------------------------------------------- */

/* zero-terminated 8-bit text, each line ended by CR LF */
#define CF_TEXT 1

/* FALSE while the clipboard is open already, for this program or another window of it. */
BOOL OpenClipboard(HWND hWnd);
/* The clipboard's data in that format, owned by the clipboard until CloseClipboard; 0 when it
   is not open or holds nothing of that format. */
HANDLE GetClipboardData(UINT wFormat);
BOOL CloseClipboard(void);
/* The clipboard's owner is another program that answers in its own time, or never: a read asked
   for ahead runs without holding up the window and ends with WM_CLIPBOARDREAD posted to hWnd.
   wParam: CLIPREAD_TEXT (GetClipboardData then gives the text read, until CloseClipboard),
   CLIPREAD_NONE (nothing in that format), CLIPREAD_NOANSWER (the owner did not hand it all over
   within two seconds); lParam: how many bytes the owner sent, before any conversion. FALSE while
   a read runs already, and for a format other than CF_TEXT. */
BOOL RequestClipboardData(HWND hWnd, UINT wFormat);
/* Ends the read that runs, or drops what it read: no WM_CLIPBOARDREAD of it comes after. */
void CancelClipboardRequest(void);
#define WM_CLIPBOARDREAD 0x0390
#define CLIPREAD_NONE 0
#define CLIPREAD_TEXT 1
#define CLIPREAD_NOANSWER 2

/* ---- the program's entry, called by the platform -------------------------------------- */

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

#endif
