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

void ViewerWindow::createCopyMenu() {
    QPushButton* copy = button("btnCopy");
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("mnuCopy"));
    menu->addAction(QStringLiteral("Save the game as PDF…"), this, &ViewerWindow::saveGamePdf);
    copy->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(copy, &QPushButton::customContextMenuRequested, this,
            [copy, menu](const QPoint& at) { menu->popup(copy->mapToGlobal(at)); });
}

void ViewerWindow::saveGamePdf() {
    if (!shown_) return;  // no complete game yet: nothing to save
    const QString path = chooseSaveFile(this, QStringLiteral("Save the game as PDF"),
                                        suggestedPdfPath(shown_->sourcePath), kPdfFilter);
    if (path.isEmpty()) return;
    const BoxScore box = boxScoreOf(shown_->model, shown_->facts, shown_->lineups);
    const PdfResult written =
        exportBoxScorePdf(box, QFile::encodeName(path).toStdString(), paperFromEnvironment());
    showMessage(this, written ? QStringLiteral("The game was saved as %1.").arg(path)
                              : QStringLiteral("The game was not saved: %1")
                                    .arg(QString::fromLocal8Bit(written.description.c_str())));
}

}  // namespace kelvo
