/*
 * FAILURE.h -- the program's name and the one voice of its failures: a message box under that
 * name that says what failed and, after a blank line, why; a file's fault told in one sentence
 * shape; the system's reason for a failed call in words. The dialogs and the shell tell theirs
 * alike through it.
 */
#ifndef ZELK_FAILURE_H
#define ZELK_FAILURE_H

#include "files/stormrows.h"
#include "platform.h"

#define REASON_CHARS 160   /* the system's words for a failure, as a sentence */
#define MESSAGE_CHARS 1024 /* what failed or why: a whole file name and a reader's sentence */

/* The program's name: the caption of its main window's class and of its messages. */
extern char szAppName[];

/* lpWhat, then after a blank line lpWhy unless it is NULL or empty. */
void TellFailure(HWND hWnd, LPCSTR lpWhat, LPCSTR lpWhy);

/*
 * "Cannot VERB FILE." and, after a blank line, what is wrong: "Line N: ..." when the error names
 * a line, else its text. lpVerb is the rest of the sentence's verb ("open", "save the track to").
 */
void TellFileError(HWND hWnd, LPCSTR lpVerb, LPCSTR lpFile, const FILEERROR* pError);

/* What is wrong as TellFileError says it, for a text that is not a file (the clipboard's). */
void FileErrorReason(const FILEERROR* pError, LPSTR szReason, int cchReason);

/* The system's words for dwError as a sentence ("No such file or directory."); "error N." when
   the system has none. */
void SystemReason(DWORD dwError, LPSTR szReason, int cchReason);

/* A FILEERROR about the file as a whole (no line) that says the system's reason for the last
   failed call. */
void LastSystemError(FILEERROR* pError);

#endif
