/*
 * export.h -- the track as GIS and spreadsheet files: CSV (RFC 4180), GeoJSON (RFC 7946) and
 * KML 2.2. Coordinates east-positive and north-positive in decimal degrees at the record's own
 * precision, times in UTC as ISO 8601, text in UTF-8 without a byte-order mark. Each file holds
 * every position that parses (with its date and time as typed), then the forecast held, if any.
 */
#ifndef ZELK_EXPORT_H
#define ZELK_EXPORT_H

#include "platform.h"
#include "track/forecast.h"
#include "track/season.h"

#define EXPORT_CSV 1
#define EXPORT_GEOJSON 2
#define EXPORT_KML 3

/* Far beyond any export: 99 positions, 10 forecast points, a cone and its wind field. */
#define EXPORT_MAX_BYTES (4L * 1024L * 1024L)

/* What the export says of the track besides its table. */
typedef struct tagEXPORTINFO {
    LPCSTR szSource;           /* "NHC HURDAT2 best track", or "" */
    const FORECAST* pForecast; /* NULL, or not bHeld, for none */
    const SEASON* pSeason;     /* the season under the track, NULL for none: in GeoJSON and KML each
                                  storm of two positions or more a LineString with its name */
} EXPORTINFO;

/* The kind a file name's extension asks for (.csv, .geojson, .kml in any case), or 0. */
int ExportKindOf(LPCSTR szFileName);

/*
 * Writes the track table and what *pInfo adds as a file of nKind into the cbOut bytes at pOut;
 * its length, or -1 when it does not fit. *pnUnplaced counts the positions left out because
 * their longitude or latitude does not parse.
 */
long WriteExport(int nKind, const EXPORTINFO* pInfo, char* pOut, long cbOut, int* pnUnplaced);

#endif
