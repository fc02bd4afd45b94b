#include "viewer/module_loader.h"

#include <QCoreApplication>
#include <QLibrary>

namespace kelvo {

QFunctionPointer resolveModuleEntry(const char* module, const char* entry, QString& why) {
    const QString name = QString::fromUtf8(module);
    // Tests run from their own folders; the build puts the libraries at its top.
    const QString folders[] = {QCoreApplication::applicationDirPath(),
                               QStringLiteral(KELVO_MODULE_DIR)};
    for (const QString& folder : folders) {
        QLibrary library(folder + '/' + name);
        if (!library.load()) {
            why = library.errorString();
            continue;
        }
        if (const QFunctionPointer found = library.resolve(entry)) return found;
        why = library.fileName() + " has no " + QString::fromUtf8(entry);
        return nullptr;
    }
    return nullptr;
}

}  // namespace kelvo
