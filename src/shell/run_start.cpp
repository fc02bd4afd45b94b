#include "shell/run_start.h"

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "settings/run_numbers.h"
#include "settings/settings_folder.h"
#include "settings/settings_store.h"

namespace kelvo {

namespace {

// A program installed on Windows starts in a folder only administrators may write: then it keeps
// its settings where a Windows program keeps a user's own, in the roaming application data.
std::string userSettingsFolder() {
#ifdef Q_OS_WIN
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty()) return (QDir::fromNativeSeparators(appData) + "/Kelvo").toStdString();
#endif
    return {};
}

}  // namespace

QString startRun(SettingsStore& settings, StartupValues& values, const std::string& firstArgument) {
    values.startDir = QDir::currentPath().toStdString();
    values.settingsDir = settingsFolder(values.startDir, userSettingsFolder());
    settings.setPath(values.settingsDir + "/ovraso.ini");
    const QString iconPath = QString::fromStdString(values.startDir + "/soccer.ico");
    QImageReader icon(iconPath);
    const QImage image = icon.read();
    if (image.isNull()) return "Cannot load the icon " + iconPath + ": " + icon.errorString();
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    QGuiApplication::setApplicationName("Game Viewer");
    settings.removeStaleTemporaries();
    const RunClaim claim = claimRunNumber(settings, values.settingsDir);
    values.localCopyName = std::to_string(claim.run) + ".xml";
    values.workCopyCreated = claim.workCopyCreated;
    const std::string alive = settings.readSetting("XML", "Alive", "");
    values.aliveFile = alive.substr(0, alive.find_last_not_of(' ') + 1);
    values.viewOnly = firstArgument == "-v";
    return {};
}

}  // namespace kelvo
