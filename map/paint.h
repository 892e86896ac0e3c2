/*
 * paint.h -- the paint pass of the main window, and the drawing state it borrows from start-up.
 */
#ifndef ZELK_PAINT_H
#define ZELK_PAINT_H

#include "platform.h"

#define MAP_WIDTH  565  /* the base map's own size in pixels */
#define MAP_HEIGHT 375

extern HDC hDcMemory;     /* holds the base map from the first paint to the end of the run */
extern HBITMAP hBmZelkMap;
extern HDC hDcMain;       /* a window device context, held only briefly */
extern RECT rectClient;

LONG PaintMap(HWND hWnd);
void DrawMap(HDC hDc, const RECT* lpRect);

#endif
