#include "viewer/module_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace kelvo {

namespace {

// Code loaded from a file or folder that another user can change runs as whoever starts the
// program.
bool writableByOthers(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    return QFileInfo(folder).permission(QFileDevice::WriteOther);
#endif
}

}  // namespace

QFunctionPointer resolveModuleEntry(const char* module, const char* entry, QString& why) {
    // Beside the program and nowhere else: a folder named when the program was built may be
    // missing on the machine it runs on, and any user could make it.
    const QString folder = QCoreApplication::applicationDirPath();
    const QString path = folder + '/' + QString::fromUtf8(module);
    for (const QString& place : {folder, path + ".so"}) {
        if (writableByOthers(place)) {
            why = place + " can be written by other users: " + QString::fromUtf8(module) +
                  " is not loaded";
            return nullptr;
        }
    }
    QLibrary library(path);
    if (!library.load()) {
        why = library.errorString();
        return nullptr;
    }
    if (const QFunctionPointer found = library.resolve(entry)) return found;
    why = library.fileName() + " has no " + QString::fromUtf8(entry);
    return nullptr;
}

}  // namespace kelvo
