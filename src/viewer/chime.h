#pragma once

#include <QByteArray>

namespace kelvo {

// The announcement's sound, made here rather than shipped: a short rising two-note chime as a
// 16-bit mono WAV file at kChimeRate samples a second.
constexpr int kChimeRate = 22050;
QByteArray chimeWav();

}  // namespace kelvo
