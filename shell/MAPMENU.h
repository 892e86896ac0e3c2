/*
 * MAPMENU.h -- the map's context menu with its view options and position commands, the view
 * options kept in the settings file, and the details of the marker under the pointer.
 */
#ifndef ZELK_MAPMENU_H
#define ZELK_MAPMENU_H

#include "platform.h"

#define IDT_MAPTIP 1 /* the timer of the pointer resting on a marker */

/* Reads the view options from the settings file's [view] group; each is off unless it is 1. */
void LoadViewOptions(void);
/* A view option's key in [view] as the file spells it: one off by default is on only for "1",
   one on by default is off only for "0"; any other value, or none, leaves it as its default. */
BOOL ReadViewChoice(LPCSTR szKey, BOOL bDefault);
/* WM_CONTEXTMENU: the menu at the screen point in lParam, or at the window's centre for -1. */
void OpenMapMenu(HWND hWnd, LPARAM lParam);
/* A view option or a position command of the menu; the map is then to be drawn again. */
void MapMenuCommand(HWND hWnd, WPARAM wParam);

/* The pointer moved to the client point (x, y), or left the client area. */
void TrackMapPointer(HWND hWnd, int x, int y);
void ForgetMapPointer(HWND hWnd);
/* The pointer has rested on its marker: shows the marker's details. */
void ShowMapTip(HWND hWnd);
/* A key or a click: the details go until the pointer reaches another marker. */
void DismissMapTip(HWND hWnd);
/* Page Down and Page Up step through the season's storms, Escape ends it: TRUE when the key was one of those. */
BOOL SeasonStepKey(HWND hWnd, WPARAM wKey);

#endif
