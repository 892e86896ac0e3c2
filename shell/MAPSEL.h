/*
 * MAPSEL.h -- one position chosen on the map by keyboard: Right and Left step through the table,
 * Home and End take the first and the last; its marker gets a ring and its details show.
 */
#ifndef ZELK_MAPSEL_H
#define ZELK_MAPSEL_H

#include "platform.h"

/* A key on the map: TRUE when it was one of the selection's (Right, Left, Home, End, Enter, Escape). */
BOOL MapSelectionKey(HWND hWnd, WPARAM wKey);
/* A click at the client point (x, y): anywhere but on the chosen marker lets the choice go. */
void MapSelectionClick(HWND hWnd, int x, int y);
/* The client area has a new size: the ring is made again round the marker's new place. */
void MapSelectionSized(HWND hWnd);
/* Before a paint: a table changed since the choice lets it go. */
void CheckMapSelection(HWND hWnd);
/* The row chosen, or -1, and the client point where it shows (its marker's centre, or the map's
   centre for a row whose position does not parse or lies off the window). */
int MapSelectionAt(HWND hWnd, POINT* pt);
/* The window goes: no row is chosen, and no ring kept. */
void ForgetMapSelection(void);

#endif
