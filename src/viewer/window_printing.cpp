/*
 * Prints a window's grabbed image, or saves it as a one-page PDF. Printing scales the image by
 * printer dots per screen dot so it keeps its screen size, and reports success or a failed start
 * in a message box. Without a default printer, the user is told so and may save a PDF instead.
 * writeWindowPdf writes that PDF through a QSaveFile, so a failed draw or write leaves no partial
 * file at the path. The PDF's paper is Letter or A4 as paperFromEnvironment gives, and its
 * orientation follows the image's shape.
 */
#include "viewer/window_printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QWidget>

#include "pdf/paper.h"
#include "viewer/message.h"
#include "viewer/save_dialog.h"

namespace kelvo {

bool printWindowImage(QWidget& window, QPrinter& printer) {
    const QPixmap image = window.grab();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Same size on paper as on the screen: scale by the printer's dots per screen dot.
    const double factor = static_cast<double>(printer.resolution()) / window.logicalDpiX();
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

namespace {

constexpr double kPdfMarginMm = 10;

QPageSize pdfPageSize() {
    // Every paper other than Letter gives A4.
    return QPageSize(paperFromEnvironment() == Paper::kLetter ? QPageSize::Letter : QPageSize::A4);
}

// Paints image as large as the page holds it, proportions kept, centred across the page; false
// when the writer could not be started.
bool paintFitted(QPdfWriter& writer, const QPixmap& image) {
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const QRect area = painter.viewport();
    // Gives the largest size that fits the area with proportions kept: e.g. 1000×500 in a 700×900
    // area becomes 700×350.
    const QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
    // Centred across the page only; the image stays at the top of the printable area.
    const QPoint topCentre(area.left() + (area.width() - fitted.width()) / 2, area.top());
    painter.drawPixmap(QRect(topCentre, fitted), image);
    return painter.end();
}

void offerPdfInstead(QWidget& window, const QString& suggestedPdf) {
    // Declining the question, or ending with an empty path, returns with no further message.
    if (!askQuestion(&window, QStringLiteral("Save the window as a PDF file instead?"))) return;
    const QString path =
        chooseSaveFile(&window, QStringLiteral("Save the window as PDF"), suggestedPdf, kPdfFilter);
    if (path.isEmpty()) return;
    const QString error = writeWindowPdf(window, path);
    showMessage(&window,
                error.isEmpty()
                    ? QStringLiteral("The window was saved as %1.").arg(path)
                    : QStringLiteral("The window was not saved as %1: %2").arg(path, error));
}

}  // namespace

QString writeWindowPdf(QWidget& window, const QString& path) {
    const QPixmap image = window.grab();
    QSaveFile file(path);
    // A file that cannot be opened returns Qt's error text for it.
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    bool painted = false;
    {
        // The writer is destroyed at the end of this block, before the file is committed or
        // cancelled.
        QPdfWriter writer(&file);
        writer.setTitle(window.windowTitle());
        const auto orientation =
            image.width() > image.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
        writer.setPageLayout(
            QPageLayout(pdfPageSize(), orientation,
                        QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm),
                        QPageLayout::Millimeter));
        painted = paintFitted(writer, image);
    }
    if (!painted) {
        // Discards the unfinished output, so nothing is written at path.
        file.cancelWriting();
        return QStringLiteral("the PDF could not be drawn");
    }
    // An empty text on success; otherwise the save file's error text when the commit fails.
    return file.commit() ? QString() : file.errorString();
}

void printToDefaultPrinter(QWidget& window, const QString& doneMessage,
                           const QString& suggestedPdf) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull()) {
        showMessage(&window,
                    QStringLiteral("There is no default printer: the window was not printed."));
        offerPdfInstead(window, suggestedPdf);
        return;
    }
    // Built from the default printer's details, in high-resolution mode.
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    printAndReport(window, printer, doneMessage);
}

}  // namespace kelvo
