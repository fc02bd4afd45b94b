#pragma once

#include <QString>
#include <functional>
#include <string>

namespace kelvo {

// What the main window calls in the other windows. The application object connects them to the
// real windows; tests connect fakes.
struct MainWindowLinks {
    std::function<bool(int team, const std::string& file)> readSeasonFile;
    std::function<void(int team, const std::string& file)> readCareerFile;
    // Runs to completion; answers whether the file was fetched.
    std::function<bool(const std::string& address, const std::string& localName,
                       bool reportFailure)>
        fetchHttpFile;
    std::function<void(const QString& document)> openHelp;
    std::function<void()> showOptions;
    // The open dialog: the chosen file, or an empty text when the user cancels.
    std::function<QString(const QString& initialFolder)> chooseXmlFile;
};

}  // namespace kelvo
