/*
 * Turns the viewer's texts into PageLines by page name. The kPageNames table fixes both which
 * names are accepted and the order allViewerPages uses. Labels are split at '\r', plain lists give
 * one row per line, and play lists group each play with its wrapped continuation lines and
 * highlight rows whose marker is 's'. appendPageText flattens a page into plain text.
 */
#include "pages/page_lines.h"

#include <array>

#include "pages/page_blocks.h"

namespace kelvo {

namespace {

struct PageName {
    std::string_view name;
    std::string_view caption;
};

// "player" is in the table so that emptyPage accepts it, although viewerPageLines refuses it.
constexpr std::array<PageName, 9> kPageNames = {{
    {"general", "General info"},
    {"summary", "Summary"},
    {"team", "Team stats"},
    {"home", "Home stats"},
    {"visitor", "Visitor stats"},
    {"plays", "Play-by-play"},
    {"scoring", "Scores/Cautions"},
    {"scoreboard", "Scoreboard"},
    {"player", "Player"},
}};

std::optional<PageLines> emptyPage(std::string_view name) {
    for (const PageName& page : kPageNames) {
        if (page.name == name) return PageLines{std::string(name), std::string(page.caption), {}};
    }
    return std::nullopt;
}

// A label: each line break inside it ('\r') starts a line, so a text ending in one ends in an
// empty line.
void label(std::string_view text, PageLines& page) {
    PageRow row;
    std::size_t start = 0;
    for (std::size_t at = text.find('\r'); at != std::string_view::npos;
         at = text.find('\r', start)) {
        // For "A\rB\r" this gives the lines "A" and "B", and the last emplace adds a trailing "".
        row.lines.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    row.lines.emplace_back(text.substr(start));
    page.rows.push_back(std::move(row));
}

// A list or memo: each line as it is held, one row each.
void lines(const TextLines& list, PageLines& page) {
    for (const std::string& line : list) page.rows.push_back({{line}});
}

// A play's wrapped text goes on in lines of the form "%c %-6s %s" with "-" in the clock column.
bool continuesPlay(std::string_view line) {
    // Characters 1 to 8 of such a line are the separator blank, the "-" padded to six columns and
    // the next blank, e.g. "p -      rest of the play".
    return line.size() >= 9 && line.substr(1, 8) == " -      ";
}

void plays(const TextLines& list, PageLines& page) {
    for (const std::string& line : list) {
        // A continuation line that arrives with no row before it starts a row of its own.
        if (!page.rows.empty() && continuesPlay(line)) {
            page.rows.back().lines.push_back(line);
        } else {
            // A row is highlighted when its line's marker character is 's'.
            page.rows.push_back({{line}, !line.empty() && line.front() == 's'});
        }
    }
}

void addBlocks(const PageBlocks& blocks, PageLines& page) {
    for (const PageBlock& block : blocks) {
        if (block.label != nullptr) label(*block.label, page);
        if (block.lines == nullptr) continue;
        if (block.marks == LineMarks::kPlays)
            plays(*block.lines, page);
        else
            lines(*block.lines, page);
    }
}

}  // namespace

std::optional<PageLines> viewerPageLines(std::string_view name, const ViewerTexts& texts) {
    std::optional<PageLines> page = emptyPage(name);
    // Unknown names return nothing. "player" also returns nothing, because it needs PlayerTexts
    // and so goes through playerPageLines.
    if (!page || name == "player") return std::nullopt;
    if (name == "general") {
        addBlocks(generalBlocks(texts.general), *page);
    } else if (name == "summary") {
        addBlocks(summaryBlocks(texts.summary), *page);
    } else if (name == "team") {
        addBlocks(teamBlocks(texts.team), *page);
    } else if (name == "home") {
        addBlocks(statsBlocks(texts.stats[kHome]), *page);
    } else if (name == "visitor") {
        addBlocks(statsBlocks(texts.stats[kVisitor]), *page);
    } else if (name == "plays") {
        addBlocks(playsBlocks(texts.plays), *page);
    } else if (name == "scoring") {
        addBlocks(scoringBlocks(texts.scoring), *page);
    } else {
        // The only name left here is "scoreboard".
        addBlocks(scoreboardBlocks(texts.board), *page);
    }
    return page;
}

std::vector<PageLines> allViewerPages(const ViewerTexts& texts) {
    std::vector<PageLines> pages;
    for (const PageName& page : kPageNames) {
        // "player" yields nothing here, so it never appears in the list.
        if (std::optional<PageLines> lines = viewerPageLines(page.name, texts))
            pages.push_back(std::move(*lines));
    }
    return pages;
}

PageLines playerPageLines(const PlayerTexts& texts) {
    // The dereference relies on "player" being in kPageNames.
    PageLines page = *emptyPage("player");
    addBlocks(playerBlocks(texts), page);
    return page;
}

void appendPageText(const PageLines& page, std::string& out) {
    out += "== ";
    out += page.name;
    out += " ==\n";
    // Rows are flattened, and highlighting does not appear in the text.
    for (const PageRow& row : page.rows) {
        for (const std::string& line : row.lines) {
            out += line;
            out += '\n';
        }
    }
}

}  // namespace kelvo
