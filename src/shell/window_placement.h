#pragma once

#include <string_view>

class QWidget;

namespace kelvo {

class SettingsStore;

// Stores "Window"/key := top, left, width and height, only while the window is in its normal
// state (neither maximised, minimised nor full screen).
void saveWindowPlacement(const SettingsStore& settings, const QWidget& window,
                         std::string_view key);

// Applies "Window"/key when it holds anything but blanks; numbers it lacks count as 0. The values
// are not limited to the screen or to the window's minimum size.
void restoreWindowPlacement(const SettingsStore& settings, QWidget& window, std::string_view key);

}  // namespace kelvo
