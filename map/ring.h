/*
 * ring.h -- the ring round the selected position's marker: white at 8.5 < d <= 9.5 pixels from
 * the marker's centre, black at 9.5 < d <= 10.5, clipped to the map inside its margins. Its
 * pixels are made when the selection or the window's size changes; the paint pass only strokes.
 */
#ifndef ZELK_RING_H
#define ZELK_RING_H

#include "platform.h"

/* The ring round record nRow's marker on the client rectangle prcClient; -1, or a record
   without a marker there, for no ring. */
void PrepareMapRing(const RECT* prcClient, int nRow);
/* Strokes the ring made for lpRect; nothing on a rectangle of another size. */
void DrawMapRing(HDC hDc, const RECT* lpRect);
/* A count that changes whenever a ring is made: what a picture kept of the map compares. */
DWORD MapRingChange(void);
/* Deletes the ring's pens. */
void CloseMapRing(void);

#endif
