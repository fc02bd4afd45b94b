/*
 * Puts the save-file and folder dialogs behind two replaceable static hooks, each shown through
 * its hook when one is set and through QFileDialog otherwise. The setters swap in a new hook and
 * return the old one. It also derives the offered output names from a game path.
 */
#include "viewer/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <utility>

namespace kelvo {

namespace {

SaveDialogHook& installedHook() {
    static SaveDialogHook hook;
    return hook;
}

FolderDialogHook& installedFolderHook() {
    static FolderDialogHook hook;
    return hook;
}

}  // namespace

QString chooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    // An empty std::function tests false, so an empty hook restores the real dialog.
    if (const FolderDialogHook& hook = installedFolderHook()) return hook(parent, caption, start);
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

FolderDialogHook setFolderDialogHook(FolderDialogHook hook) {
    return std::exchange(installedFolderHook(), std::move(hook));
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter) {
    if (const SaveDialogHook& hook = installedHook())
        return hook(parent, caption, suggested, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

SaveDialogHook setSaveDialogHook(SaveDialogHook hook) {
    return std::exchange(installedHook(), std::move(hook));
}

QString suggestedPdfPath(std::string_view gamePath) {
    // The game path is read in the local 8-bit encoding.
    const QString name = QString::fromLocal8Bit(gamePath.data(), qsizetype(gamePath.size()));
    // completeBaseName drops only the last suffix: "a.b.xml" gives "a.b".
    QString base = QFileInfo(name).completeBaseName();
    // An empty path, or a name that is only a suffix such as ".xml", is offered as "game".
    if (base.isEmpty()) base = QStringLiteral("game");
    // The program's start directory is its working directory.
    return QDir::current().filePath(base + QStringLiteral(".pdf"));
}

QString suggestedCardPath(std::string_view gamePath, std::string_view kind) {
    QString path = suggestedPdfPath(gamePath);
    // chop(4) removes the ".pdf" that suggestedPdfPath always ends with: ".../sogame.pdf" becomes
    // ".../sogame", then "-final.png" is added for kind "final".
    path.chop(4);
    return path + QLatin1Char('-') + QString::fromLatin1(kind.data(), qsizetype(kind.size())) +
           QStringLiteral(".png");
}

}  // namespace kelvo
