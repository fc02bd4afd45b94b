/*
 * Test hooks switched on by environment variables. With KELVO_TEST_PROBE set, a timer writes a
 * text snapshot of every visible top-level window to that file every 200 ms: its name fields,
 * score labels and list lines. With KELVO_EXIT_WHEN_SHOWN set, the given window closes itself
 * after its first paint.
 */
#include "shell/test_probe.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include "viewer/viewer_widgets.h"

namespace kelvo {

namespace {

constexpr const char* kProbedLabels[] = {"lblBoardHomeid", "lblBoardHscore", "lblBoardVisid",
                                         "lblBoardVscore", "lblBoardPrd"};

QByteArray probeReport() {
    QByteArray report;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        report += "window " + window->objectName().toUtf8() + ": " +
                  window->windowTitle().toUtf8() + "\n";
        for (const auto* edit : window->findChildren<QLineEdit*>()) {
            // Only line edits whose names start with "ed" are reported, so unnamed editors stay
            // out.
            if (edit->objectName().startsWith("ed")) {
                report += edit->objectName().toUtf8() + "=" + edit->text().toUtf8() + "\n";
            }
        }
        for (const char* name : kProbedLabels) {
            if (const auto* label = window->findChild<QLabel*>(name)) {
                report += QByteArray(name) + "=" + label->text().toUtf8() + "\n";
            }
        }
        // Every page's lines, also of the pages not shown, so that two builds compare page for
        // page.
        for (const auto* list : window->findChildren<QListView*>()) {
            // Unnamed lists are left out, because their lines could not be told apart in the
            // report.
            if (list->objectName().isEmpty()) continue;
            for (const QString& line : listLines(list))
                report += "line " + list->objectName().toUtf8() + ": " + line.toUtf8() + "\n";
        }
    }
    return report;
}

// Closes the window after its first paint, as a person would: the close removes the work copy
// and ends the program.
class CloseOnPaint : public QObject {
public:
    explicit CloseOnPaint(QWidget* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed first, so that later paints do not queue more closes.
            window_->removeEventFilter(this);
            // Deferred to the event loop, so the window does not close in the middle of the paint
            // event being filtered.
            QTimer::singleShot(0, window_, &QWidget::close);
        }
        // The paint still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

}  // namespace

void startTestProbe() {
    const QString path = qEnvironmentVariable("KELVO_TEST_PROBE");
    if (path.isEmpty()) return;
    // Parented to the application, it runs for the whole program and is never stopped.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [path] {
        // QSaveFile writes to a temporary file and replaces the target on commit, so a reader
        // never sees a half-written report.
        QSaveFile out(path);
        // If the file cannot be opened, this tick writes nothing and the next one tries again.
        if (!out.open(QIODevice::WriteOnly)) return;
        out.write(probeReport());
        out.commit();
    });
    timer->start(200);
}

bool exitWhenShown(QWidget& window) {
    if (qEnvironmentVariableIsEmpty("KELVO_EXIT_WHEN_SHOWN")) return false;
    window.installEventFilter(new CloseOnPaint(&window));
    // True tells the caller that the window will close itself after its first paint.
    return true;
}

}  // namespace kelvo
