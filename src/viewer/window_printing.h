#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace kelvo {

// Paints the window's client area as one page, scaled to the printer's resolution; false when
// the printer could not be started.
bool printWindowImage(QWidget& window, QPrinter& printer);
// Prints the window on printer, then shows doneMessage; a printer that cannot start is reported.
void printAndReport(QWidget& window, QPrinter& printer, const QString& doneMessage);
// The same on the default printer. With none installed it says so and offers to save the window
// as a PDF file instead, under suggestedPdf unless the user chooses another name.
void printToDefaultPrinter(QWidget& window, const QString& doneMessage,
                           const QString& suggestedPdf);

// Writes the window's image as a one-page PDF, fitted to the page with its proportions kept; the
// file appears whole or not at all. An empty text when written, otherwise why not.
QString writeWindowPdf(QWidget& window, const QString& path);

}  // namespace kelvo
