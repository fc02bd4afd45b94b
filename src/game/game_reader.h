#pragma once

#include <string>
#include <string_view>

#include "game_model.h"
#include "xml_scanner.h"

namespace kelvo {

// Reads a game file (root "sogame") into the game model. Every load resets the model and rebuilds
// it from a work copy of the file.
class TformLoadGame : public XmlEventHandler {
public:
    // workCopyPath: the start directory, "/" and this run's work copy name.
    TformLoadGame(GameModel& model, std::string workCopyPath);

    // True only when the end tag of the root element was seen.
    bool loadGame(const std::string& path);
    const std::string& sourcePath() const { return sourcePath_; }
    const std::string& workCopyPath() const { return workCopyPath_; }
    void setWorkCopyPath(std::string path) { workCopyPath_ = std::move(path); }

    void beginElement(std::string_view name, XmlAttributes attributes) override;
    void endElement(std::string_view name) override;
    void emptyElement(std::string_view name, XmlAttributes attributes) override;

private:
    GameModel& model_;
    std::string workCopyPath_;
    std::string sourcePath_;
    bool complete_ = false;
    // The rest of the reader's state (section, current team, player, period, counts) lives in the
    // implementation.
};

}  // namespace kelvo
