/*
 * Connects fetch and game-source events to desktop feedback: a busy pointer while a fetch runs,
 * and message boxes for their messages.
 */
#include "viewer/desktop_feedback.h"

#include <QApplication>
#include <QCursor>

#include "live/game_source.h"
#include "live/http_fetcher.h"
#include "viewer/message.h"

namespace kelvo {

void showFetchOnDesktop(HttpFetcher& fetcher, QWidget* messageParent) {
    // Qt stacks override cursors, so each busy true needs exactly one false to bring the normal
    // pointer back.
    fetcher.setBusyIndicator([](bool busy) {
        if (busy) {
            QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        } else {
            QApplication::restoreOverrideCursor();
        }
    });
    QObject::connect(&fetcher, &HttpFetcher::message, &fetcher,
                     [messageParent](const QString& text) { showMessage(messageParent, text); });
}

void showSourceMessagesIn(GameSource& source, QWidget* parent) {
    QObject::connect(&source, &GameSource::message, &source,
                     [parent](const QString& text) { showMessage(parent, text); });
}

}  // namespace kelvo
