#pragma once

#include <QString>
#include <QWidget>

class QMenu;
class QPrinter;
class QTextBrowser;

namespace kelvo {

// Shows one of the help documents beside the program and prints it.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kCaption = "Game Viewer Help";

    // owner: the window the help is centred over when shown.
    explicit HelpWindow(QWidget* owner = nullptr);

    // Loads the document (a file name in the current directory) and shows the window; a missing
    // or unreadable document is reported and leaves the window as it was.
    bool openDocument(const QString& name);
    // The viewer's Help button.
    void showHelp() { openDocument("hviewer.rtf"); }
    void printHelp();

    // Prints into this file instead of the default printer (tests, print previews).
    void setPrintFile(const QString& path) { printFile_ = path; }

private:
    void createControls();
    void showOverOwner();
    bool print(QPrinter& printer);

    QWidget* owner_;
    QTextBrowser* helpText_ = nullptr;
    QMenu* popMemo_ = nullptr;
    QString printFile_;
};

}  // namespace kelvo
