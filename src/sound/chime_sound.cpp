/*
 * Plays a WAV file through Qt Multimedia behind the ChimeSound interface. It exports one C entry
 * point that returns the two factory functions, so the program can load this code as a library by
 * name and symbol.
 */
#include "sound/chime_sound.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <utility>

namespace kelvo {

namespace {

class SoundEffect : public ChimeSound {
public:
    SoundEffect(const QString& wavFile, std::function<void()> failed) : failed_(std::move(failed)) {
        effect_.setSource(QUrl::fromLocalFile(wavFile));
        // The effect reports its status after loading, so the failure callback may run after
        // construction has returned, whenever the status turns to Error.
        QObject::connect(&effect_, &QSoundEffect::statusChanged, &effect_, [this] {
            if (effect_.status() == QSoundEffect::Error) failed_();
        });
    }

    void play() override { effect_.play(); }

private:
    std::function<void()> failed_;
    QSoundEffect effect_;
};

bool hasSoundOutput() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

ChimeSound* createSound(const QString& wavFile, std::function<void()> failed) {
    return new SoundEffect(wavFile, std::move(failed));
}

}  // namespace

}  // namespace kelvo

// extern "C" with default visibility keeps the symbol unmangled and exported, so it can be looked
// up by the name in kSoundModuleEntry.
extern "C" __attribute__((visibility("default"))) kelvo::SoundModule kelvoSoundModule() {
    return {&kelvo::hasSoundOutput, &kelvo::createSound};
}
