/*
 * Adds a context menu to the copy button and carries out its two save commands. Each command does
 * nothing until a snapshot is shown. It then asks for a file name suggested from the snapshot's
 * source path and writes the file through an exporter. The outcome is reported in a message box,
 * quoting the exporter's description when writing failed.
 */
#include <QFile>
#include <QMenu>
#include <QPushButton>

#include "pages/game_document.h"
#include "pdf/paper.h"
#include "viewer/message.h"
#include "viewer/pdf_export.h"
#include "viewer/save_dialog.h"
#include "viewer/viewer_window.h"

namespace kelvo {

// The menu opens on the button's context-menu request, at the point asked for, mapped from button
// coordinates to screen coordinates.
void ViewerWindow::createCopyMenu() {
    QPushButton* copy = button("btnCopy");
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuCopy"));
    menu->addAction(QStringLiteral("Save the game as PDF…"), this, &ViewerWindow::saveGamePdf);
    menu->addAction(QStringLiteral("Save the score card…"), this, &ViewerWindow::saveScoreCard);
    copy->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(copy, &QPushButton::customContextMenuRequested, this,
            [copy, menu](const QPoint& at) { menu->popup(copy->mapToGlobal(at)); });
}

void ViewerWindow::saveGamePdf() {
    if (!shown_) return;  // no complete game yet: nothing to save
    const QString path = chooseSaveFile(this, QStringLiteral("Save the game as PDF"),
                                        suggestedPdfPath(shown_->sourcePath), kPdfFilter);
    // An empty path from the dialog ends the command with nothing written and nothing reported.
    if (path.isEmpty()) return;
    const BoxScore box = boxScoreOf(shown_->model, shown_->facts, shown_->lineups);
    // The exporter takes the path as a std::string in the local file-system encoding that
    // QFile::encodeName produces, not as UTF-16 text.
    const PdfResult written =
        exportBoxScorePdf(box, QFile::encodeName(path).toStdString(), paperFromEnvironment());
    showMessage(this, written ? QStringLiteral("The game was saved as %1.").arg(path)
                              : QStringLiteral("The game was not saved: %1")
                                    .arg(QString::fromLocal8Bit(written.description.c_str())));
}

// The final card once the game is over, else the live score, square.
void ViewerWindow::saveScoreCard() {
    if (!shown_) return;
    CardRequest request;
    // Only the Final phase picks the final card; every other phase picks the live score card. The
    // chosen kind also names the suggested file.
    request.kind = shown_->state.phase == GamePhase::Final ? CardKind::kFinal : CardKind::kScore;
    const QString path = chooseSaveFile(
        this, QStringLiteral("Save the score card"),
        suggestedCardPath(shown_->sourcePath, cardKindName(request.kind)), kPngFilter);
    if (path.isEmpty()) return;
    const CardResult written =
        exportScoreCard(*shown_, request, QFile::encodeName(path).toStdString());
    showMessage(this, written ? QStringLiteral("The score card was saved as %1.").arg(path)
                              : QStringLiteral("The score card was not saved: %1")
                                    .arg(QString::fromLocal8Bit(written.description.c_str())));
}

}  // namespace kelvo
