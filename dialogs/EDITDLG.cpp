/*
 * EDITDLG.cpp -- the edit position dialog: one record's Date, Time, Longitude and Latitude and
 * its intensity (Status, Wind, Pressure), checked and put back in its own row at OK.
 */
#include "dialogs/DIALOGS.h"
#include "platform.h"
#include "res/zelkmap_ids.h"
#include "track/track.h"

#include <stdio.h>
#include <string.h>

int nEditRow = -1;

#define EDIT_FIELDS 7
#define EDIT_FIELD_CHARS TRACK_BUFFER_CHARS /* more than a row, so a field too long is seen, not cut */
#define EDIT_MESSAGE_CHARS 160

#define EF_POSITION 0   /* a text the record parse reads: required, one word */
#define EF_LONGITUDE 1  /* ... and a number from -180 to 180 */
#define EF_LATITUDE 2   /* ... and a number from -90 to 90 */
#define EF_STATUS 3     /* empty, or two capitals */
#define EF_WIND 4       /* empty, or a whole number of knots */
#define EF_PRESSURE 5   /* empty, or a whole number of mb */

typedef struct tagEDITFIELD {
    int nId;
    LPCSTR szName; /* as its label says, for the messages */
    int nKind;     /* EF_ */
} EDITFIELD;

/* In the dialog's tab order: the record's texts as they stand in it. */
static const EDITFIELD aEditField[EDIT_FIELDS] = {
    { IDD_DATE, "Date", EF_POSITION },
    { IDD_TIME, "Time", EF_POSITION },
    { IDD_LONGITUDE, "Longitude", EF_LONGITUDE },
    { IDD_LATITUDE, "Latitude", EF_LATITUDE },
    { IDD_STATUS, "Status", EF_STATUS },
    { IDD_WIND, "Wind (kt)", EF_WIND },
    { IDD_PRESSURE, "Pressure (mb)", EF_PRESSURE },
};
#define FIELD_STATUS 4
#define FIELD_WIND 5
#define FIELD_PRESSURE 6

static char aszField[EDIT_FIELDS][EDIT_FIELD_CHARS];
static int anFieldLength[EDIT_FIELDS]; /* what the field holds, a zero byte included */
static char szOldTail[TRACK_ROW_CHARS];  /* the row's tail when it is no intensity, else "" */
static char szShown[3][TRACK_ROW_CHARS]; /* the intensity fields as the dialog first showed them */
static char szMessage[EDIT_MESSAGE_CHARS];

/* A control character, a zero byte among them: a record holds none of them. */
static BOOL HasControl(int i)
{
    int n;

    for (n = 0; n < anFieldLength[i]; n++)
        if ((unsigned char)aszField[i][n] < 32 || (unsigned char)aszField[i][n] == 127)
            return TRUE;
    return FALSE;
}

/* 1 to 4 digits and nothing else, between nLow and nHigh */
static BOOL IsWholeIn(LPCSTR sz, int nLow, int nHigh)
{
    int n = (int)strnlen(sz, 5);

    return n <= 4 && AllDigits(sz, n) && DigitsValue(sz, n) >= nLow && DigitsValue(sz, n) <= nHigh;
}

static BOOL IsStatus(LPCSTR sz)
{
    return sz[0] >= 'A' && sz[0] <= 'Z' && sz[1] >= 'A' && sz[1] <= 'Z' && sz[2] == 0;
}

static BOOL InRange(LPCSTR sz, float fLimit)
{
    float f = 0.0f;

    return ReadCoordinate(sz, &f) && f >= -fLimit && f <= fLimit;
}

/* Why field i would not make a record that parses and plots, in szMessage; FALSE when it would. */
static BOOL FieldFault(int i)
{
    const EDITFIELD* pf = &aEditField[i];
    LPCSTR sz = aszField[i];
    BOOL bPosition = pf->nKind <= EF_LATITUDE;

    szMessage[0] = 0;
    if (HasControl(i))
        snprintf(szMessage, sizeof szMessage, "%s holds a control character, such as a tab: a position keeps none.",
                 pf->szName);
    else if (bPosition && sz[0] == 0)
        snprintf(szMessage, sizeof szMessage, "%s is empty: a position needs its date, time, longitude and latitude.",
                 pf->szName);
    else if (bPosition && strchr(sz, ' ') != NULL)
        snprintf(szMessage, sizeof szMessage, "%s holds a blank: each field of a position is one word.", pf->szName);
    else if (pf->nKind == EF_LONGITUDE && !InRange(sz, 180.0f))
        snprintf(szMessage, sizeof szMessage, "Longitude is not a number from -180 to 180 (degrees west, as 79.20).");
    else if (pf->nKind == EF_LATITUDE && !InRange(sz, 90.0f))
        snprintf(szMessage, sizeof szMessage, "Latitude is not a number from -90 to 90 (degrees north, as 14.07).");
    else if (pf->nKind == EF_STATUS && sz[0] != 0 && !IsStatus(sz))
        snprintf(szMessage, sizeof szMessage, "Status is not two capitals, such as TS or HU.");
    else if (pf->nKind == EF_WIND && sz[0] != 0 && !IsWholeIn(sz, 0, TRACK_MAX_WIND))
        snprintf(szMessage, sizeof szMessage, "Wind (kt) is not a whole number from 0 to %d.", TRACK_MAX_WIND);
    else if (pf->nKind == EF_PRESSURE && sz[0] != 0 && !IsWholeIn(sz, TRACK_MIN_PRESSURE, TRACK_MAX_PRESSURE))
        snprintf(szMessage, sizeof szMessage, "Pressure (mb) is not a whole number from %d to %d.", TRACK_MIN_PRESSURE,
                 TRACK_MAX_PRESSURE);
    /* the tail says status, wind, pressure in that order, each only after the one before it */
    else if (pf->nKind == EF_WIND && sz[0] != 0 && aszField[FIELD_STATUS][0] == 0)
        snprintf(szMessage, sizeof szMessage, "Wind (kt) needs a Status before it.");
    else if (pf->nKind == EF_PRESSURE && sz[0] != 0 && aszField[FIELD_WIND][0] == 0)
        snprintf(szMessage, sizeof szMessage, "Pressure (mb) needs a Wind (kt) before it.");
    return szMessage[0] != 0;
}

/* Leading zeros go, as the readers drop them: "070" is 70 kt. */
static LPCSTR Whole(LPCSTR sz)
{
    while (sz[0] == '0' && sz[1] != 0)
        sz++;
    return sz;
}

/* The tail from the intensity fields, checked to be two capitals and up to four digits each; a
   tail of the user's own text stays while they are empty. */
static void MakeTail(LPSTR szTail)
{
    LPCSTR szStatus = aszField[FIELD_STATUS];
    LPCSTR szWind = aszField[FIELD_WIND];
    LPCSTR szPressure = aszField[FIELD_PRESSURE];

    if (szStatus[0] == 0 && szWind[0] == 0 && szPressure[0] == 0)
        snprintf(szTail, TRACK_BUFFER_CHARS, "%s", szOldTail);
    else if (szWind[0] == 0)
        snprintf(szTail, TRACK_BUFFER_CHARS, "%.2s", szStatus);
    else if (szPressure[0] == 0)
        snprintf(szTail, TRACK_BUFFER_CHARS, "%.2s %.4s", szStatus, Whole(szWind));
    else
        snprintf(szTail, TRACK_BUFFER_CHARS, "%.2s %.4s %.4s", szStatus, Whole(szWind), Whole(szPressure));
}

/* The intensity fields as the dialog showed them: the row's own tail goes back as it stood. */
static BOOL IntensityAsShown(void)
{
    int i;

    for (i = 0; i < 3; i++)
        if (strcmp(aszField[FIELD_STATUS + i], szShown[i]) != 0)
            return FALSE;
    return TRUE;
}

static void ShowRecord(HWND hDlg, LPCSTR pszTail)
{
    INTENSITY in;
    int i;

    szOldTail[0] = 0;
    memset(szShown, 0, sizeof(szShown));
    if (ParseIntensity(szData[nEditRow], &in)) {
        snprintf(szShown[0], TRACK_ROW_CHARS, "%s", in.szStatus);
        /* a part the record lacks shows empty; the readers write a wind or pressure only above 0 */
        if (in.nWind > 0 || in.nPressure > 0)
            snprintf(szShown[1], TRACK_ROW_CHARS, "%d", in.nWind);
        if (in.nPressure > 0)
            snprintf(szShown[2], TRACK_ROW_CHARS, "%d", in.nPressure);
    } else {
        snprintf(szOldTail, sizeof szOldTail, "%s", pszTail);
    }
    for (i = 0; i < 4; i++)
        SetDlgItemText(hDlg, aEditField[i].nId, aszField[i]);
    for (i = 0; i < 3; i++)
        SetDlgItemText(hDlg, aEditField[FIELD_STATUS + i].nId, szShown[i]);
}

/* Reads every field; a zero byte typed or pasted into one shows in its length, not its string. */
static void ReadFields(HWND hDlg)
{
    int i;

    for (i = 0; i < EDIT_FIELDS; i++)
        anFieldLength[i] = GetDlgItemText(hDlg, aEditField[i].nId, aszField[i], EDIT_FIELD_CHARS);
}

/* Tells what is wrong and puts the focus on the field to mend; the dialog stays. */
static void TellField(HWND hDlg, int i)
{
    TellFailure(hDlg, szMessage, NULL);
    if (i >= 0)
        SetFocus(GetDlgItem(hDlg, aEditField[i].nId));
}

/* OK: TRUE when the fields went back into the row, FALSE when one was told. */
static BOOL PutBack(HWND hDlg)
{
    char szTail[TRACK_BUFFER_CHARS];
    char szOldDate[TRACK_ROW_CHARS], szOldTime[TRACK_ROW_CHARS];
    char szOldLon[TRACK_ROW_CHARS], szOldLat[TRACK_ROW_CHARS];
    LPCSTR pszTail;
    int nLength;
    int i;

    ReadFields(hDlg);
    for (i = 0; i < EDIT_FIELDS; i++) {
        if (FieldFault(i)) {
            TellField(hDlg, i);
            return FALSE;
        }
    }
    if (!SplitRecord(nEditRow, szOldDate, szOldTime, szOldLon, szOldLat, &pszTail))
        return TRUE; /* the row went meanwhile: nothing to put back */
    if (IntensityAsShown())
        snprintf(szTail, sizeof szTail, "%s", pszTail);
    else
        MakeTail(szTail);
    if (ReplaceRecord(nEditRow, aszField[0], aszField[1], aszField[2], aszField[3], szTail))
        return TRUE;
    nLength = 3;
    for (i = 0; i < 4; i++)
        nLength += (int)strlen(aszField[i]);
    if (szTail[0] != 0)
        nLength += 1 + (int)strlen(szTail);
    snprintf(szMessage, sizeof szMessage,
             "This position would take %d characters, and a position holds at most %d. Shorten a field.", nLength,
             TRACK_ROW_CHARS - 1);
    TellField(hDlg, -1);
    return FALSE;
}

BOOL CALLBACK EDITDLGPROC(HWND hDlg, UINT wMsg, WPARAM wParam, LPARAM lParam)
{
    LPCSTR pszTail;

    (void)lParam;
    switch (wMsg) {
    case WM_INITDIALOG:
        if (!SplitRecord(nEditRow, aszField[0], aszField[1], aszField[2], aszField[3], &pszTail)) {
            EndDialog(hDlg, IDCANCEL); /* the row is no record: nothing to edit */
            return TRUE;
        }
        ShowRecord(hDlg, pszTail);
        return TRUE;

    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            if (PutBack(hDlg))
                EndDialog(hDlg, IDOK);
            return TRUE;

        case IDCANCEL:
            EndDialog(hDlg, IDCANCEL);
            return TRUE;

        case IDD_HELP:
            WinHelp(hDlg, ZELKMAP_HLP, HELP_CONTEXT, IDH_EDITDLG);
            return TRUE;
        }
        return FALSE;

    case WM_DESTROY:
        return TRUE;

    case WM_HELP:
        WinHelp(hDlg, ZELKMAP_HLP, HELP_CONTEXT, IDH_EDITDLG);
        return TRUE;
    }
    return FALSE;
}
