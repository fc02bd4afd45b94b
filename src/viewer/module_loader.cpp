#include "viewer/module_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace kelvo {

namespace {

// Code loaded from a folder that another user can fill runs as whoever starts the program.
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
    if (writableByOthers(folder)) {
        why = folder + " can be written by other users: " + QString::fromUtf8(module) +
              " is not loaded from it";
        return nullptr;
    }
    QLibrary library(folder + '/' + QString::fromUtf8(module));
    if (!library.load()) {
        why = library.errorString();
        return nullptr;
    }
    if (const QFunctionPointer found = library.resolve(entry)) return found;
    why = library.fileName() + " has no " + QString::fromUtf8(entry);
    return nullptr;
}

}  // namespace kelvo
