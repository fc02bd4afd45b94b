/*
 * Shows an RTF help document in a read-only text browser as a window of its own, with a
 * right-click menu that prints it. openDocument reads the file, hands its bytes to readRtf,
 * scrolls to the top and shows the window through showOverOwner. showOverOwner reparents the
 * window to any active modal widget and centres it only when it is not yet visible. printHelp
 * prints to printFile_ when one is set, and otherwise to the default printer, refusing when there
 * is none.
 */
#include "shell/help_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "shell/rtf_reader.h"
#include "viewer/message.h"

namespace kelvo {

HelpWindow::HelpWindow(QWidget* owner) : QWidget(nullptr, Qt::Window), owner_(owner) {
    setObjectName("formHelp");
    setWindowTitle(kCaption);
    resize(620, 460);
    createControls();
}

void HelpWindow::createControls() {
    helpText_ = new QTextBrowser(this);
    helpText_->setObjectName("memoHelp");
    helpText_->setReadOnly(true);
    helpText_->setOpenLinks(false);
    helpText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    helpText_->setToolTip("    Right-click to print    ");
    helpText_->setStyleSheet("QTextBrowser { background: white; }");
    helpText_->setContextMenuPolicy(Qt::CustomContextMenu);
    popMemo_ = new QMenu(this);
    popMemo_->setObjectName("popMemo");
    popMemo_->addAction("Print", this, &HelpWindow::printHelp)->setObjectName("Print1");
    // The requested point is in the browser's own coordinates and is mapped to the screen before
    // the Print menu pops up.
    connect(helpText_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popMemo_->popup(helpText_->mapToGlobal(at)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(helpText_);
}

bool HelpWindow::openDocument(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(owner_, "Cannot open file \"" + name + "\". " + file.errorString());
        return false;
    }
    readRtf(file.readAll(), *helpText_->document());
    helpText_->moveCursor(QTextCursor::Start);
    helpText_->verticalScrollBar()->setValue(0);
    setWindowTitle(kCaption);
    showOverOwner();
    return true;
}

void HelpWindow::showOverOwner() {
    // A window opened from the modal viewer must belong to it, or the viewer's modality would
    // block it.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* parent = modal && modal != this ? modal : nullptr;
    // Changing the parent hides the window, so it is shown again below and, being hidden, centred
    // anew.
    if (parentWidget() != parent) setParent(parent, Qt::Window);
    const QWidget* over = parent ? parent : owner_;
    // Centres on the owner. A frame centred at (500,400) and a 620x460 window, whose rect centre
    // is (309,229), give (191,171).
    if (!isVisible() && over) move(over->frameGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void HelpWindow::printHelp() {
    QPrinter printer;
    if (!printFile_.isEmpty()) printer.setOutputFileName(printFile_);
    printer.setDocName("Game viewer help");
    if (!print(printer)) return;
    showMessage(this, "Printing game viewer help");
}

bool HelpWindow::print(QPrinter& printer) {
    // A print file needs no printer; only printing to the default printer requires one.
    if (printer.outputFileName().isEmpty() && QPrinterInfo::defaultPrinter().isNull()) {
        showMessage(this, "There is no default printer currently selected");
        return false;
    }
    helpText_->document()->print(&printer);
    return true;
}

}  // namespace kelvo
