/*
 * Prints a window as a screen grab scaled to its on-screen size. printAndReport tells the user how
 * printing ended, and printToDefaultPrinter first needs a default printer.
 */
#include "window_printing.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include "message.h"

namespace kelvo {

bool printWindowImage(QWidget& window, QPrinter& printer) {
    // The grab is taken before the printer starts, so it shows the window as it was on screen.
    const QPixmap image = window.grab();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Same size on paper as on the screen: scale by the printer's dots per screen dot.
    const double factor = static_cast<double>(printer.resolution()) / window.logicalDpiX();
    // For example, a 1200 dpi printer and a 96 dpi screen give 12.5, so an 800-pixel window covers
    // 10000 printer dots, about 8.3 inches.
    painter.scale(factor, factor);
    painter.drawPixmap(0, 0, image);
    return painter.end();
}

void printAndReport(QWidget& window, QPrinter& printer, const QString& doneMessage) {
    if (!printWindowImage(window, printer)) {
        showMessage(&window, QStringLiteral("The printer could not be started: the window was "
                                            "not printed."));
        return;
    }
    showMessage(&window, doneMessage);
}

void printToDefaultPrinter(QWidget& window, const QString& doneMessage) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        showMessage(&window,
                    QStringLiteral("There is no default printer: the window was not printed."));
        return;
    }
    // HighResolution prints at the printer's own resolution, which sets the scale factor.
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    printAndReport(window, printer, doneMessage);
}

}  // namespace kelvo
