/*
 * picture.h -- the map as a picture of the client area, and the printed page: that picture
 * enlarged by the largest whole factor that fits, centred under a heading line.
 */
#ifndef ZELK_MAP_PICTURE_H
#define ZELK_MAP_PICTURE_H

#include "platform.h"

#define HEADING_CHARS 160 /* the kind, the name, two dates in words, the counts and the words between them */
#define PRINT_DPI 300    /* what a printer device context gives wherever the paper is not too large */

/* The client area's map drawn afresh into a new bitmap of the client's size, which the caller
   deletes; 0 when the client area is empty or no bitmap could be made. */
HBITMAP MapPicture(HWND hWnd);

/* "Hurricane Ivan · 2–24 September 2004 (UTC) · 66 of 94 positions on the map" (Windows-1252),
   leaving out what the track does not have; dates that do not read as dates as typed. */
void MakeHeading(LPSTR szHeading);
/* "Source: NHC HURDAT2 best track" for a track read from an NHC file; FALSE and "" for one without. */
BOOL MakeSourceLine(LPSTR szSource);

/* Where the page puts the map: its factor and top-left corner, from the printable area, the
   heading's height and the picture's size. */
int PageFactor(int nPageWidth, int nPageHeight, int nTextHeight, int nMapWidth, int nMapHeight);
POINT PageMapOrigin(int nPageWidth, int nPageHeight, int nTextHeight, int nMapWidth, int nMapHeight);

/* Whether the map on this page differs in size on paper from the map at PRINT_DPI, which the
   device could not give for paper this large; its factor here and the one it would have. */
BOOL PageResized(HDC hDcPrinter, HWND hWnd, int* pnFactor, int* pnFullFactor);

/* Draws the page on a printer device context between StartPage and EndPage; FALSE when the
   picture could not be made or drawn. */
BOOL DrawPrintedPage(HDC hDcPrinter, HWND hWnd);

#endif
