/*
 * Saves and restores a window's position and size as one formatted value in the "Window" section
 * of the settings, under the caller's key.
 */
#include "shell/window_placement.h"

#include <QWidget>

#include "settings/placement.h"
#include "settings/settings_store.h"

namespace kelvo {

namespace {

constexpr std::string_view kSection = "Window";

}  // namespace

void saveWindowPlacement(const SettingsStore& settings, const QWidget& window,
                         std::string_view key) {
    // A maximised, minimised or full-screen geometry is not saved, so the last normal placement
    // survives such a close.
    constexpr auto notNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
    if (window.windowState() & notNormal) return;
    const QPoint position = window.pos();
    // formatPlacement takes the top first, so y goes before x.
    settings.writeSetting(
        kSection, key,
        formatPlacement(position.y(), position.x(), window.width(), window.height()));
}

void restoreWindowPlacement(const SettingsStore& settings, QWidget& window, std::string_view key) {
    const std::optional<Placement> placement =
        parsePlacement(settings.readSetting(kSection, key, ""));
    if (!placement) return;
    window.move(placement->left, placement->top);
    window.resize(placement->width, placement->height);
}

}  // namespace kelvo
