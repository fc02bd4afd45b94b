/*
 * Renders text as a QR code with libqrencode. Version 0 lets the library choose the smallest
 * version that fits at error-correction level M in 8-bit mode. Each dark module is then painted as
 * a black square, scale pixels wide, inside a white quiet zone.
 */
#include "shell/qr_code.h"

#include <qrencode.h>

#include <QPainter>
#include <memory>

namespace kelvo {

namespace {

constexpr int kQuietModules = 4;

struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

QImage qrCodeImage(const QString& text, int scale) {
    const QByteArray bytes = text.toUtf8();
    // The unique_ptr frees the code with QRcode_free on every return path.
    const std::unique_ptr<QRcode, QrCodeFree> code(
        QRcode_encodeString(bytes.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    if (!code) return {};
    const int side = (code->width + 2 * kQuietModules) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The low bit of each module byte says whether it is dark.
            if (code->data[y * code->width + x] & 1)
                painter.fillRect((x + kQuietModules) * scale, (y + kQuietModules) * scale, scale,
                                 scale, Qt::black);
        }
    }
    return image;
}

}  // namespace kelvo
