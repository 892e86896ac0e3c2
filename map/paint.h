/*
 * paint.h -- the paint pass of the main window, and the drawing state it keeps from start-up,
 * which opens it, to the end of the run, which closes it.
 */
#ifndef ZELK_PAINT_H
#define ZELK_PAINT_H

#include "map/layers.h"
#include "platform.h"

#define MAP_WIDTH 565 /* the base map's own size in pixels */
#define MAP_HEIGHT 375

extern HDC hDcMemory; /* holds the base map from the first paint to the end of the run */
extern HBITMAP hBmZelkMap;
extern HDC hDcMain; /* a window device context, held only briefly */
extern RECT rectClient;

/* Loads the base map lpBitmapName and makes the memory device context compatible with hWnd's;
   FALSE when either could not be made. */
BOOL OpenMapView(HWND hWnd, HINSTANCE hInstance, LPCSTR lpBitmapName);
/* Deletes the memory device context and the base map. */
void CloseMapView(void);
/* Makes what the options in mapView need besides the map (the labels' font), so the paint pass
   itself makes nothing; call it after mapView changes. */
void PrepareMapView(void);
LONG PaintMap(HWND hWnd);
void DrawMap(HDC hDc, const RECT* lpRect);

#endif
