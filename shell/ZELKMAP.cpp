/*
 * ZELKMAP -- plots a storm's track on a fixed map of the western North Atlantic.
 * Start-up, the main window, the message loop, the frame window procedure and the About dialog.
 */
#include "shell/ZELKMAP.h"

#include "dialogs/DIALOGS.h"
#include "map/paint.h"
#include "res/zelkmap_ids.h"
#include "shell/DOCUMENT.h"
#include "shell/FILECMDS.h"
#include "shell/MAPMENU.h"
#include "shell/MAPSEL.h"
#include "shell/PASTE.h"
#include "shell/PRINTCMD.h"
#include "track/track.h"

#include <stdio.h>
#include <string.h>

char szClassCapt[] = "Zelk Area Storm Tracking Map";
HWND hWndMain;
HACCEL hAccMain;

FARPROC fpDataProc;
FARPROC fpAboutProc;

static char szOpenName[FILE_NAME_CHARS];

int InitApplication(HINSTANCE hInstance);
int InitInstance(HINSTANCE hInstance, short nCmdShow);
void WinMessageLoop(void);
BOOL ABOUTDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam);

#define FAILURE_TEXT_CHARS 2048
#define HANDOVER_FAILED 2 /* the exit status of a later start that could not hand its file over */

/*
 * A file named to a later start goes to the running instance's window, which opens it. FALSE
 * when it could not, once it has said why on the standard error and in a message box.
 */
static BOOL HandOverFile(LPCSTR szFile)
{
    static char szWhat[FAILURE_TEXT_CHARS];
    char szWhy[160];
    COPYDATASTRUCT cds;
    HWND hWndFirst;
    size_t cbFile = strlen(szFile) + 1;

    if (cbFile > FILE_NAME_CHARS) {
        wsprintf(szWhy, "Its name is too long for %s.", (LPSTR)szAppName);
    } else if ((hWndFirst = FindWindow(szAppName, NULL)) == 0) {
        wsprintf(szWhy, "The running %s cannot be reached.", (LPSTR)szAppName);
    } else {
        cds.dwData = CD_OPENFILE;
        cds.cbData = (DWORD)cbFile;
        cds.lpData = (void*)szFile;
        if (SendMessage(hWndFirst, WM_COPYDATA, 0, (LPARAM)&cds))
            return TRUE;
        wsprintf(szWhy, "The running %s did not answer.", (LPSTR)szAppName);
    }
    snprintf(szWhat, sizeof(szWhat), "Cannot hand %s over to the running %s.", szFile, szAppName);
    fprintf(stderr, "%s: %s %s\n", szAppName, szWhat, szWhy);
    TellFailure(0, szWhat, szWhy);
    return FALSE;
}

/* The name a later start handed over: one name, ended by its zero, that fits szOpenName. */
static BOOL HandedFileName(const COPYDATASTRUCT* pcds, LPSTR szFile)
{
    const char* pName;

    if (!pcds || pcds->dwData != CD_OPENFILE || pcds->cbData < 2 || pcds->cbData > FILE_NAME_CHARS || !pcds->lpData)
        return FALSE;
    pName = (const char*)pcds->lpData;
    if (pName[pcds->cbData - 1] != '\0' || strlen(pName) != pcds->cbData - 1)
        return FALSE;
    memcpy(szFile, pName, pcds->cbData);
    return TRUE;
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
    char szWhat[80];

    if (hPrevInstance) {
        /* nothing to hand over is no failure: the running instance is left as it is */
        if (lpszCmdLine && lpszCmdLine[0] && !HandOverFile(lpszCmdLine))
            return HANDOVER_FAILED;
        return 0;
    }
    if (!InitApplication(hInstance))
        return 0;
    if (!InitInstance(hInstance, (short)nCmdShow))
        return 0;
    hAccMain = LoadAccelerators(hInstance, ACC_MAIN);

    if (!OpenMapView(hWndMain, hInstance, BM_ZELK_MAP)) {
        /* without its map the window would stay blank: say so and end as a failed start */
        wsprintf(szWhat, "The base map could not be loaded, so %s cannot start.", (LPSTR)szAppName);
        TellFailure(hWndMain, szWhat, NULL);
        CloseMapView();
        DestroyWindow(hWndMain);
        return 0;
    }

    LoadViewOptions();
    /* a track an earlier run could not save is offered first, then kept while it changes */
    StartRecovery(hWndMain);

    /* the command line names a file to open, or nothing: the window is shown and the map ready */
    if (lpszCmdLine && lpszCmdLine[0] && QuerySave(hWndMain))
        OpenStormFile(hWndMain, lpszCmdLine);

    WinMessageLoop();

    /* a normal end: the changes were saved or given up at the question */
    ForgetRecovery();
    CloseMapView();
    return 1;
}

int InitApplication(HINSTANCE hInstance)
{
    WNDCLASS wc;
    HICON hIcon;
    HCURSOR hCursor;
    int bResult;

    hIcon = LoadIcon(hInstance, IC_ZELK_MAP);
    hCursor = LoadCursor(0, IDC_ARROW);

    wc.style = CS_VREDRAW | CS_HREDRAW;
    wc.lpfnWndProc = FRAMEWINPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    /* a small value is a system colour index plus one */
    wc.hbrBackground = (HBRUSH)(COLOR_INACTIVEBORDER + 1);
    wc.lpszMenuName = MNU_MAIN;
    /* the class takes the program's name, which the window system gives all its windows */
    wc.lpszClassName = szAppName;

    bResult = RegisterClass(&wc);
    return bResult;
}

int InitInstance(HINSTANCE hInstance, short nCmdShow)
{
    hWndMain =
        CreateWindow(szAppName, szClassCapt, WS_OVERLAPPEDWINDOW, 0, 0, MAP_WIDTH, MAP_HEIGHT, 0, 0, hInstance, 0);
    if (!hWndMain)
        return 0;
    /* no forced paint: the first WM_PAINT comes from the message loop, after the map is loaded */
    ShowWindow(hWndMain, nCmdShow);
    return 1;
}

void WinMessageLoop(void)
{
    MSG Msg;

    while (GetMessage(&Msg, 0, 0, 0)) {
        /* F1 and the other keys of the table give their command in the main window only */
        if (TranslateAccelerator(hWndMain, hAccMain, &Msg))
            continue;
        TranslateMessage(&Msg);
        DispatchMessage(&Msg);
    }
}

static void RefreshClient(HWND hWnd)
{
    GetClientRect(hWnd, &rectClient);
    InvalidateRect(hWnd, &rectClient, TRUE);
}

/* Opens a file as File > Open does, once any changes are saved or given up. */
static void OpenTrack(HWND hWnd, LPCSTR szFile)
{
    if (QuerySave(hWnd) && OpenStormFile(hWnd, szFile)) /* it says why when it opens nothing */
        RefreshClient(hWnd);
}

/* Shows the help topic of the command, or the index. */
static void ShowHelp(HWND hWnd, WPARAM wCommand)
{
    switch (wCommand) {
    case IDM_HELPINDEX:
        WinHelp(hWnd, ZELKMAP_HLP, HELP_INDEX, 0L);
        break;
    case IDM_HELPKEYBOARD:
        WinHelp(hWnd, ZELKMAP_HLP, HELP_CONTEXT, IDH_KEYBOARD);
        break;
    case IDM_HELPCOMMANDS:
        WinHelp(hWnd, ZELKMAP_HLP, HELP_CONTEXT, IDH_COMMANDS);
        break;
    case IDM_HELPPROCEDURES:
        WinHelp(hWnd, ZELKMAP_HLP, HELP_CONTEXT, IDH_PROCEDURES);
        break;
    case IDM_HELPUSING:
        WinHelp(hWnd, ZELKMAP_HLP, HELP_HELPONHELP, 0L);
        break;
    }
}

/* A command of the menu bar, the map's menu or a key; each that fails has said why. */
static void FrameCommand(HWND hWnd, WPARAM wCommand)
{
    ForgetMapPointer(hWnd);
    /* A paste still waiting for the clipboard gives up when the user goes on to another command:
       it may change the track or open a window over it (the view options come from the map's
       menu, whose opening has given the paste up already). */
    if (wCommand != IDM_PASTE)
        CancelPaste();
    switch (wCommand) {
    case IDM_QUIT:
        PostQuitMessage(0);
        break;
    case IDM_NEW:
        if (!QuerySave(hWnd))
            break;
        StartNewTrack();
        RefreshClient(hWnd);
        break;
    case IDM_OPEN:
        if (QuerySave(hWnd) && GetTrackFileName(hWnd, szOpenName, FALSE) && OpenStormFile(hWnd, szOpenName))
            RefreshClient(hWnd);
        break;
    case IDM_PASTE:
        PasteAdvisory(hWnd); /* goes on at WM_CLIPBOARDREAD */
        break;
    case IDM_SAVE:
        SaveStormFile(hWnd, FALSE);
        break;
    case IDM_SAVEAS:
        SaveStormFileAs(hWnd);
        break;
    case IDM_DATA:
    case IDM_EDIT:
        RunDialog(hWnd, DLG_DATA, DATADLGPROC, &fpDataProc);
        RefreshClient(hWnd);
        break;
    case IDM_ABOUT:
        RunDialog(hWnd, DLG_ABOUT, ABOUTDLGPROC, &fpAboutProc);
        break;
    case IDM_PRINT:
        PrintMap(hWnd);
        break;
    case IDM_PAGESETUP:
        PageSetup(hWnd);
        break;
    case IDM_PRINTSETUP:
        PrinterSetup(hWnd);
        break;
    case IDM_HELPINDEX:
    case IDM_HELPKEYBOARD:
    case IDM_HELPCOMMANDS:
    case IDM_HELPPROCEDURES:
    case IDM_HELPUSING:
        ShowHelp(hWnd, wCommand);
        break;
    case IDM_EXIT:
        /* the way out a user expects: the same as closing the window */
        PostMessage(hWnd, WM_CLOSE, 0, 0);
        break;
    case IDM_TRACKLINE:
    case IDM_INTENSITY:
    case IDM_DAILYLABELS:
    case IDM_LEGEND:
    case IDM_FORECAST:
    case IDM_WINDFIELD:
    case IDM_SEASONLAYER:
    case IDM_OPENSEASONSTORM:
    case IDM_EDITPOSITION:
    case IDM_REMOVEPOSITION:
        MapMenuCommand(hWnd, wCommand);
        RefreshClient(hWnd);
        break;
    }
}

LONG FRAMEWINPROC(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    switch (wMsg) {
    case WM_CREATE:
        RefreshClient(hWnd);
        return 0;

    case WM_DESTROY:
        /* the help window and the position chosen on the map go with the program */
        WinHelp(hWnd, ZELKMAP_HLP, HELP_QUIT, 0L);
        ForgetMapSelection();
        PostQuitMessage(0);
        return 0;

    case WM_PAINT:
        CheckMapSelection(hWnd);
        return PaintMap(hWnd);

    case WM_SIZE:
        MapSelectionSized(hWnd);
        break;

    case WM_COPYDATA:
        /* a file handed over by a later start: in front first, then opened as File > Open does */
        if (!HandedFileName((const COPYDATASTRUCT*)lParam, szOpenName))
            return FALSE;
        CancelPaste();
        if (IsIconic(hWnd))
            ShowWindow(hWnd, SW_RESTORE);
        BringWindowToTop(hWnd);
        OpenTrack(hWnd, szOpenName);
        return TRUE;

    case WM_CONTEXTMENU:
        CancelPaste(); /* its commands act on the track as it stands */
        OpenMapMenu(hWnd, lParam);
        return 0;

    case WM_CLIPBOARDREAD:
        if (PasteArrived(hWnd, wParam, lParam)) /* it says why when it adds nothing */
            RefreshClient(hWnd);
        return 0;

    case WM_MOUSEMOVE:
        TrackMapPointer(hWnd, (short)LOWORD(lParam), (short)HIWORD(lParam));
        break;

    case WM_MOUSELEAVE:
        ForgetMapPointer(hWnd);
        break;

    case WM_CLOSE:
        /* a changed track is saved or given up first; Cancel keeps the window and the track */
        CancelPaste();
        if (!QuerySave(hWnd))
            return 0;
        break;

    case WM_TIMER:
        if (wParam == IDT_MAPTIP)
            ShowMapTip(hWnd);
        else if (wParam == IDT_RECOVERY)
            KeepRecovery();
        return 0;

    case WM_KEYDOWN:
        DismissMapTip(hWnd);
        if (SeasonStepKey(hWnd, wParam) || MapSelectionKey(hWnd, wParam))
            return 0;
        break; /* on to default processing, which opens the context menu from the keyboard */

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        DismissMapTip(hWnd);
        MapSelectionClick(hWnd, (short)LOWORD(lParam), (short)HIWORD(lParam));
        break;

    case WM_COMMAND:
        FrameCommand(hWnd, wParam);
        break;
    }
    return DefWindowProc(hWnd, wMsg, wParam, lParam);
}

BOOL ABOUTDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (wMsg) {
    case WM_INITDIALOG:
        return 1;

    case WM_DESTROY:
        return 1;

    case WM_HELP:
        WinHelp(hDlg, ZELKMAP_HLP, HELP_CONTEXT, IDH_ABOUTDLG);
        return 1;

    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, 1);
            return 1;
        }
        return 0;
    }
    return 0;
}
