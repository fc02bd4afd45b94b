#pragma once

#include <QString>
#include <functional>

namespace kelvo {

// One sound, ready to play again and again.
class ChimeSound {
public:
    virtual ~ChimeSound() = default;
    virtual void play() = 0;
};

// The chime's sound output as the desktop program loads it: a library of its own (Qt Multimedia
// and the sound system), loaded at the first announcement.
struct SoundModule {
    // Whether the system has a sound output to play on.
    bool (*hasSoundOutput)();
    // The sound of a WAV file, owned by the caller; failed is called when it cannot play.
    ChimeSound* (*createSound)(const QString& wavFile, std::function<void()> failed);
};

inline constexpr const char* kSoundModuleName = "kelvo-sound";
// extern "C" SoundModule kelvoSoundModule();
inline constexpr const char* kSoundModuleEntry = "kelvoSoundModule";
using SoundModuleEntry = SoundModule (*)();

}  // namespace kelvo
