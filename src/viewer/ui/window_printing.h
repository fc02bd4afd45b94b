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
// The same on the default printer; with none installed it says so and prints nothing.
void printToDefaultPrinter(QWidget& window, const QString& doneMessage);

}  // namespace kelvo
