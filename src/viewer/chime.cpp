/*
 * Synthesises the chime as WAV bytes in memory. samples renders each note as a faded sine wave of
 * 16-bit samples, and chimeWav puts the standard 44-byte RIFF header in front of them.
 */
#include "viewer/chime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace kelvo {

namespace {

struct Note {
    double hertz;
    double seconds;
};

constexpr std::array<Note, 2> kNotes{{{880.0, 0.12}, {1318.5, 0.22}}};
constexpr double kLoudness = 0.35;     // of full scale
constexpr double kFadeSeconds = 0.01;  // in and out of each note, so that it does not click

// Writes the lowest size bytes of value, least significant first, as WAV expects.
void appendLE(QByteArray& bytes, std::uint32_t value, int size) {
    for (int k = 0; k < size; ++k) bytes.append(static_cast<char>((value >> (8 * k)) & 0xFF));
}

QByteArray samples() {
    QByteArray data;
    for (const Note& note : kNotes) {
        // At 22050 samples a second, the first note is 2646 samples and the fade is 220 (220.5
        // truncated).
        const int count = static_cast<int>(note.seconds * kChimeRate);
        const int fade = static_cast<int>(kFadeSeconds * kChimeRate);
        for (int i = 0; i < count; ++i) {
            // The envelope rises from 0 over the first fade samples, falls over the last, and
            // stays at 1 in between.
            const double envelope = std::min({1.0, double(i) / fade, double(count - i) / fade});
            const double wave = std::sin(2 * std::numbers::pi * note.hertz * i / kChimeRate);
            // Peaks stay near 0.35 × 32767 ≈ 11468, within 16 bits; the unsigned cast keeps the
            // two's-complement bits.
            const auto value = static_cast<std::int16_t>(wave * envelope * kLoudness * 32767);
            appendLE(data, static_cast<std::uint16_t>(value), 2);
        }
    }
    return data;
}

}  // namespace

QByteArray chimeWav() {
    const QByteArray data = samples();
    constexpr int kBytesPerSample = 2;
    QByteArray wav("RIFF");
    // The RIFF size counts all bytes after these first 8: WAVE (4), the format block (24), the
    // data header (8), then the samples.
    appendLE(wav, static_cast<std::uint32_t>(36 + data.size()), 4);
    wav.append("WAVEfmt ");
    appendLE(wav, 16, 4);  // the format block's size
    appendLE(wav, 1, 2);   // PCM
    appendLE(wav, 1, 2);   // mono
    appendLE(wav, kChimeRate, 4);
    // Bytes per second: 22050 × 2 = 44100.
    appendLE(wav, kChimeRate * kBytesPerSample, 4);
    appendLE(wav, kBytesPerSample, 2);
    appendLE(wav, 16, 2);  // bits a sample
    wav.append("data");
    appendLE(wav, static_cast<std::uint32_t>(data.size()), 4);
    return wav + data;
}

}  // namespace kelvo
