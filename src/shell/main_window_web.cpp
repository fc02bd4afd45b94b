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

// Each QR module is drawn 5 pixels square. A code 25 modules wide, with its 4-module quiet zone on
// each side, becomes (25+8)*5 = 165 pixels.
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
    // Both empty turns the web view off: the page is taken out of the tabs and destroyed, and the
    // next call builds it again.
    if (address.isEmpty() && problem.isEmpty()) {
        // removeTab only detaches the page; the delete below frees it together with its child
        // labels.
        if (webPage_) pages_->removeTab(pages_->indexOf(webPage_));
        delete webPage_;
        webPage_ = nullptr;
        return;
    }
    // Built on the first address or problem; later calls only update the two labels.
    if (!webPage_) {
        webPage_ = new QWidget;
        webPage_->setObjectName("tbWeb");
        paintWhite(webPage_);
        auto* column = new QVBoxLayout(webPage_);
        webAddressLabel_ = new QLabel(webPage_);
        webAddressLabel_->setObjectName("lblWebAddress");
        webAddressLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        webAddressLabel_->setWordWrap(true);
        webQrCode_ = new QLabel(webPage_);
        webQrCode_->setObjectName("imgWebQr");
        column->addWidget(webAddressLabel_);
        column->addWidget(webQrCode_, 1, Qt::AlignLeft | Qt::AlignTop);
        pages_->addTab(webPage_, "&Web view");
    }
    // A problem wins over any address passed with it.
    if (!problem.isEmpty()) {
        webAddressLabel_->setText("The game is not served on the network: " + problem);
        webQrCode_->clear();
        return;
    }
    if (!openToOthers(address)) {
        webAddressLabel_->setText("Open " + address +
                                  " in a browser on this computer; to open it on a phone, tick "
                                  "\"Let phones, tablets and other computers connect\" in "
                                  "File > Options.");
        webQrCode_->clear();
        return;
    }
    webAddressLabel_->setText("Open the live game on a phone, tablet or screen:\n" + address +
                              "\nBroadcast overlay: " + address + "overlay");
    // Only the main address goes into the code. When the text does not fit a code, qrCodeImage
    // returns a null image and the label shows no picture.
    webQrCode_->setPixmap(QPixmap::fromImage(qrCodeImage(address, kQrModulePixels)));
}

}  // namespace kelvo
