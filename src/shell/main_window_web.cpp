// The main window's web view page.
#include <QHostAddress>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/main_window.h"
#include "shell/qr_code.h"

namespace kelvo {

namespace {

constexpr int kQrModulePixels = 5;

// Whether a phone or another computer could open the address: not when it names this one.
bool openToOthers(const QString& address) {
    const QString host = QUrl(address).host();
    if (host.compare("localhost", Qt::CaseInsensitive) == 0) return false;
    const QHostAddress ip(host);
    return !ip.isNull() && !ip.isLoopback();
}

}  // namespace

void MainWindow::showWebAddress(const QString& address, const QString& problem) {
    if (address.isEmpty() && problem.isEmpty()) {
        if (tbWeb_) pgMain_->removeTab(pgMain_->indexOf(tbWeb_));
        delete tbWeb_;
        tbWeb_ = nullptr;
        return;
    }
    if (!tbWeb_) {
        tbWeb_ = new QWidget;
        tbWeb_->setObjectName("tbWeb");
        paintWhite(tbWeb_);
        auto* column = new QVBoxLayout(tbWeb_);
        lblWebAddress_ = new QLabel(tbWeb_);
        lblWebAddress_->setObjectName("lblWebAddress");
        lblWebAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lblWebAddress_->setWordWrap(true);
        imgWebQr_ = new QLabel(tbWeb_);
        imgWebQr_->setObjectName("imgWebQr");
        column->addWidget(lblWebAddress_);
        column->addWidget(imgWebQr_, 1, Qt::AlignLeft | Qt::AlignTop);
        pgMain_->addTab(tbWeb_, "&Web view");
    }
    if (!problem.isEmpty()) {
        lblWebAddress_->setText("The game is not served on the network: " + problem);
        imgWebQr_->clear();
        return;
    }
    if (!openToOthers(address)) {
        lblWebAddress_->setText("Open " + address +
                                " in a browser on this computer; to open it on a phone, tick "
                                "\"Let phones, tablets and other computers connect\" in "
                                "File > Options.");
        imgWebQr_->clear();
        return;
    }
    lblWebAddress_->setText("Open the live game on a phone, tablet or screen:\n" + address +
                            "\nBroadcast overlay: " + address + "overlay");
    imgWebQr_->setPixmap(QPixmap::fromImage(qrCodeImage(address, kQrModulePixels)));
}

}  // namespace kelvo
