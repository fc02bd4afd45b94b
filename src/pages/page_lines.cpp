#include "pages/page_lines.h"

#include <array>

namespace kelvo {

namespace {

struct PageName {
    std::string_view name;
    std::string_view caption;
};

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
    return line.size() >= 9 && line.substr(1, 8) == " -      ";
}

void plays(const TextLines& list, PageLines& page) {
    for (const std::string& line : list) {
        if (!page.rows.empty() && continuesPlay(line)) {
            page.rows.back().lines.push_back(line);
        } else {
            page.rows.push_back({{line}, !line.empty() && line.front() == 's'});
        }
    }
}

void general(const GeneralPageTexts& p, PageLines& page) {
    label(p.teams, page);
    label(p.general, page);
    label(p.officials, page);
    label(p.notes, page);
    label(p.homeRosterHeading, page);
    lines(p.homeRoster, page);
    label(p.visitorRosterHeading, page);
    lines(p.visitorRoster, page);
}

void team(const TeamPageTexts& p, PageLines& page) {
    label(p.homeName, page);
    label(p.homeStats, page);
    label(p.fields, page);
    label(p.visitorName, page);
    label(p.visitorStats, page);
    label(p.goalsHeading, page);
    lines(p.goals, page);
    label(p.shotsHeading, page);
    lines(p.shots, page);
    label(p.savesHeading, page);
    lines(p.saves, page);
    label(p.cornersHeading, page);
    lines(p.corners, page);
}

void stats(const StatsPageTexts& p, PageLines& page) {
    label(p.team, page);
    label(p.playersHeading, page);
    lines(p.players, page);
    label(p.goaliesHeading, page);
    lines(p.goalies, page);
}

void scoring(const ScoringPageTexts& p, PageLines& page) {
    label(p.scoringHeading, page);
    lines(p.scoring, page);
    label(p.cautionsHeading, page);
    lines(p.cautions, page);
}

void scoreboard(const ScoreboardTexts& b, PageLines& page) {
    for (const std::string* text : {&b.caption, &b.info, &b.homeId, &b.homeScore, &b.period,
                                    &b.visitorId, &b.visitorScore, &b.teamInfo, &b.lastPlay})
        label(*text, page);
}

}  // namespace

std::optional<PageLines> viewerPageLines(std::string_view name, const ViewerTexts& texts) {
    std::optional<PageLines> page = emptyPage(name);
    if (!page || name == "player") return std::nullopt;
    if (name == "general") {
        general(texts.general, *page);
    } else if (name == "summary") {
        lines(texts.summary.lines, *page);
    } else if (name == "team") {
        team(texts.team, *page);
    } else if (name == "home") {
        stats(texts.stats[kHome], *page);
    } else if (name == "visitor") {
        stats(texts.stats[kVisitor], *page);
    } else if (name == "plays") {
        label(texts.plays.playsHeading, *page);
        plays(texts.plays.plays, *page);
    } else if (name == "scoring") {
        scoring(texts.scoring, *page);
    } else {
        scoreboard(texts.board, *page);
    }
    return page;
}

std::vector<PageLines> allViewerPages(const ViewerTexts& texts) {
    std::vector<PageLines> pages;
    for (const PageName& page : kPageNames) {
        if (std::optional<PageLines> lines = viewerPageLines(page.name, texts))
            pages.push_back(std::move(*lines));
    }
    return pages;
}

PageLines playerPageLines(const PlayerTexts& texts) {
    PageLines page = *emptyPage("player");
    label(texts.caption, page);
    label(texts.gameStats, page);
    lines(texts.stats, page);
    label(texts.playsHeading, page);
    lines(texts.plays, page);
    return page;
}

void appendPageText(const PageLines& page, std::string& out) {
    out += "== ";
    out += page.name;
    out += " ==\n";
    for (const PageRow& row : page.rows) {
        for (const std::string& line : row.lines) {
            out += line;
            out += '\n';
        }
    }
}

}  // namespace kelvo
