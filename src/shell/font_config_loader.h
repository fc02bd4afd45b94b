#pragma once

#include <thread>

namespace kelvo {

// Loading the font configuration (its files and the font caches) takes a few milliseconds of every
// start. A thread of its own loads it while the toolkit connects to the display; the main window,
// which is the first to need fonts, finds it done. Windows has no font configuration to load.
class FontConfigLoader {
public:
    // Starts loading; the thread holds back the signals the calling thread holds back.
    FontConfigLoader();
    ~FontConfigLoader();
    FontConfigLoader(const FontConfigLoader&) = delete;
    FontConfigLoader& operator=(const FontConfigLoader&) = delete;

    // Returns when the configuration is loaded.
    void wait();

private:
    std::thread thread_;
};

}  // namespace kelvo
