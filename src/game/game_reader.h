#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_model.h"
#include "game/xml_elements.h"

namespace kelvo {

// Where the statistics elements of a game file belong while it is read.
enum class Section { kNone, kTeam, kTotals, kPlayer, kPlays, kPeriod };

// The reader's position in the file during one load.
struct GameReadState {
    Section section = Section::kNone;
    int curTeam = 0;
    int curPlayer = 0;
    int32_t curPeriod = 0;
    int officialsRead = 0;
    int notesRead = 0;
    int32_t linesAdded = 0;
};

// How one load ended. Converts to true only for a complete game.
struct LoadResult {
    enum class Status { kComplete, kIncomplete, kNotFound, kUnreadable, kTooLarge, kMalformed };
    Status status = Status::kNotFound;
    std::size_t offset = 0;         // kIncomplete: the bytes read before the file ended
    std::string reason;             // kUnreadable: the system's reason
    std::uint64_t contentHash = 0;  // of the bytes read, when any were

    explicit operator bool() const { return status == Status::kComplete; }
    std::string description() const;
};

// The message shown for a game file refused for its size.
std::string tooLargeMessage(const std::string& path);

// Rewrites each attribute value of a game file before it is read: the value as written, its line
// ends mended, its references not yet decoded. The result may live in storage.
class ValueRewriter {
public:
    virtual ~ValueRewriter() = default;
    virtual std::string_view rewrite(std::string_view value, std::string& storage) = 0;
};

// Reads a game file (root "sogame") into the game model. Every load resets the model and rebuilds
// it from the file, leaving a work copy of what it read.
// Not an ElementReader: an empty element counts in the balance of open elements, apart from a
// start tag.
class GameReader : public XmlEventHandler {
public:
    // workCopyPath: the start directory, "/" and this run's work copy name; empty writes no copy.
    GameReader(GameModel& model, std::string workCopyPath);

    // Complete only when the end tag of the root element was seen.
    LoadResult loadGame(const std::string& path);
    const std::string& sourcePath() const { return sourcePath_; }
    // The file holds a list of goals ("scores"), even an empty one.
    bool hasGoalList() const { return goalList_; }
    const std::string& workCopyPath() const { return workCopyPath_; }
    void setWorkCopyPath(std::string path) { workCopyPath_ = std::move(path); }
    // Values are read through the rewriter from the next load on; null reads them as written.
    void setValueRewriter(ValueRewriter* rewriter) { rewriter_ = rewriter; }

    void beginElement(std::string_view name, XmlAttributes attributes) override;
    void emptyElement(std::string_view name, XmlAttributes attributes) override;
    void endElement(std::string_view name) override;
    // The bytes read go back to the system as the scan passes them: a large game then never
    // holds both its whole file and its whole model.
    void passed(const char* position) override;

private:
    void scanGame(std::string& bytes);
    void readElement(std::string_view name, XmlAttributes attributes);
    XmlAttributes readableAttributes(XmlAttributes attributes);
    // Any tag after the root element ends, as the tail of an older version leaves.
    void noteTagAfterRoot();
    void noteGoalList(std::string_view name);

    GameModel& model_;
    std::string workCopyPath_;
    std::string sourcePath_;
    bool complete_ = false;
    // The elements open at this point of the file; a mix of two versions unbalances them.
    // Copies: the file's bytes before the tag in hand may be given back.
    std::vector<std::string> open_;
    bool rootEnded_ = false;
    bool malformed_ = false;
    bool goalList_ = false;
    GameReadState state_;
    // During a scan: the file's bytes, kept from this offset on.
    std::string* scanned_ = nullptr;
    std::size_t keptFrom_ = 0;
    // The file has lone CRs or LFs: values written over several lines need their line ends
    // mended. Mended and rewritten values are held in these.
    bool mendLineEnds_ = false;
    ValueRewriter* rewriter_ = nullptr;
    std::vector<XmlAttribute> mendedAttributes_;
    std::vector<std::string> mendedValues_;
    std::vector<std::string> rewrittenValues_;
};

}  // namespace kelvo
