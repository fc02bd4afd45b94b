#pragma once

#include <QImage>
#include <QString>

namespace kelvo {

// The text as a QR code, black modules on white with the standard quiet zone, each module
// `scale` pixels; a null image when the text does not fit a code.
QImage qrCodeImage(const QString& text, int scale);

}  // namespace kelvo
