#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

namespace kelvo {

// The file dialog that chooses where to save; tests and batch runs install a hook instead.
using SaveDialogHook = std::function<QString(QWidget* parent, const QString& caption,
                                             const QString& suggested, const QString& filter)>;

// The file chosen, or an empty text when the user cancels.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter);
SaveDialogHook setSaveDialogHook(SaveDialogHook hook);

// The folder dialog, the same way; the folder chosen, or an empty text when the user cancels.
using FolderDialogHook =
    std::function<QString(QWidget* parent, const QString& caption, const QString& start)>;
QString chooseFolder(QWidget* parent, const QString& caption, const QString& start);
FolderDialogHook setFolderDialogHook(FolderDialogHook hook);

// The name a PDF of the game is offered under: the game file's name with ".pdf", in the start
// directory ("sogame.pdf" for ".../sogame.xml").
QString suggestedPdfPath(std::string_view gamePath);

inline const QString kPdfFilter = QStringLiteral("PDF files (*.pdf)");
inline const QString kPngFilter = QStringLiteral("PNG pictures (*.png)");

// The name a score card is offered under: "sogame-final.png" beside suggestedPdfPath's.
QString suggestedCardPath(std::string_view gamePath, std::string_view kind);

}  // namespace kelvo
