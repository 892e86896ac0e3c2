// The printer and page chosen in this run, as the print and page setup dialogs left them.
#pragma once

#include "platform.h"

#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>

class QPrinter;

namespace zelk::qt {

// Pages are drawn at this resolution whatever the printer, where the paper allows (a larger one
// at the highest that fits a page surface): the map enlarged by whole factors stays crisp, and an
// A4 page surface is 35 MB.
inline constexpr int kPrintDpi = 300;

struct PrinterChoice {
    QString printer;  // empty: a PDF file
    QString output;   // the PDF file's name
    QPageLayout layout;
    bool orientationChosen = false;  // Page setup chose the orientation: the program's proposal yields to it
};

// The run's choice: read from the user's settings on first use, then kept. A message about
// settings that cannot be used is owned by `owner`.
PrinterChoice& printerChoice(HWND owner = 0);
void savePrinterChoice(HWND owner = 0);
// empty until the first use reads the settings
extern std::optional<PrinterChoice> g_printerChoice;

void applyChoice(const PrinterChoice& choice, QPrinter& printer);
// A printer device context that prints on the printer (what PrintDlg hands back, with the
// dialog's printer); 0 when none could be made.
HDC printerDC(std::unique_ptr<QPrinter> printer);
PrinterChoice choiceOf(const QPrinter& printer);

// What the print module offers the program that loads it (print_loader.cpp): a module of another
// version, left by an upgrade while the program runs, is not taken.
struct PrintModule {
    const char* version;
    BOOL (*printDlg)(PRINTDLG*);
    BOOL (*pageSetupDlg)(PAGESETUPDLG*);
};

}  // namespace zelk::qt

extern "C" const zelk::qt::PrintModule zelkPrintModule;
