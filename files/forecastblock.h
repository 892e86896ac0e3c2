/*
 * forecastblock.h -- the forecast a track holds, as the block that ends a track file after its
 * positions and an empty line. ASCII, one item a line, every line ended by a line feed:
 *
 *     forecast: AL132023 23 2023-09-11T03:00Z +3   the storm's id, the advisory's number, its time
 *                                                  (UTC) and its hours after the synoptic time
 *     name: LEE                                    the storm as the advisory names it
 *     centre: 62.2 22.6 105                        the advisory's position (degrees west and
 *                                                  north, as in a record) and wind (kt)
 *     radii: 64 65 40 40 55                        a threshold (64, 50 or 34 kt) and how far it
 *                                                  reaches, n mi, NE SE SW NW; none for a threshold
 *                                                  the storm does not reach
 *     point: +12 2023-09-11T12:00Z 63.1 23.1 115   a forecast point: its hour, valid time, position
 *                                                  and wind, and, when not tropical, its stage:
 *                                                  inland, post-tropical or remnant-low
 *
 * The items stand in this order: forecast, name, centre, the radii from 64 kt down, then at most
 * 10 points in time order.
 */
#ifndef ZELK_FORECASTBLOCK_H
#define ZELK_FORECASTBLOCK_H

#include "files/scan.h"
#include "track/forecast.h"

/* Room enough for any forecast's block. */
#define FORECAST_BLOCK_MAX_WRITE (6 * 80 + FORECAST_POINTS * 80)

/* Writes the block of *pForecast into the cbOut bytes at pOut; its length, or -1 when it does not fit. */
long WriteForecastBlock(const FORECAST* pForecast, char* pOut, long cbOut);

/*
 * Reads the block from the line after *pLine to the end of the file into *pForecast. FALSE, with
 * *pError naming the line, when a line is not the item its place asks for or holds a value no
 * forecast has.
 */
BOOL ReadForecastBlock(LINE* pLine, FORECAST* pForecast, FILEERROR* pError);

#endif
