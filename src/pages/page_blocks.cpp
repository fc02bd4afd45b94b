/*
 * Maps each page's text struct to the ordered PageBlocks that the page-lines code walks. Each
 * block holds pointers into the struct it was given, so that struct must outlive the returned
 * vector. The order of the entries is the order in which the blocks are read.
 */
#include "pages/page_blocks.h"

namespace kelvo {

PageBlocks generalBlocks(const GeneralPageTexts& page) {
    // The rosters are listed home first, then visitor, even though general_page composes the
    // visitor's roster first.
    return {
        {&page.teams},
        {&page.general},
        {&page.officials},
        {&page.notes},
        {&page.homeRosterHeading, &page.homeRoster},
        {&page.visitorRosterHeading, &page.visitorRoster},
    };
}

PageBlocks summaryBlocks(const SummaryPageTexts& page) {
    // The summary page has no label, only its list of lines.
    return {{nullptr, &page.lines}};
}

PageBlocks teamBlocks(const TeamPageTexts& page) {
    // Only the name and stats blocks carry a team. The shared field labels and the listed sections
    // carry none.
    return {
        {&page.homeName, nullptr, LineMarks::kNone, kHome},
        {&page.homeStats, nullptr, LineMarks::kNone, kHome},
        {&page.fields},
        {&page.visitorName, nullptr, LineMarks::kNone, kVisitor},
        {&page.visitorStats, nullptr, LineMarks::kNone, kVisitor},
        {&page.goalsHeading, &page.goals},
        {&page.shotsHeading, &page.shots},
        {&page.savesHeading, &page.saves},
        {&page.cornersHeading, &page.corners},
    };
}

PageBlocks statsBlocks(const StatsPageTexts& page) {
    return {
        {&page.team},
        {&page.playersHeading, &page.players},
        {&page.goaliesHeading, &page.goalies},
    };
}

PageBlocks playsBlocks(const PlaysPageTexts& page) {
    // kPlays makes the page-lines code join each play with its continuation lines into one row.
    return {{&page.playsHeading, &page.plays, LineMarks::kPlays}};
}

PageBlocks scoringBlocks(const ScoringPageTexts& page) {
    // Only the scoring list carries markers; the cautions list is plain.
    return {
        {&page.scoringHeading, &page.scoring, LineMarks::kScoring},
        {&page.cautionsHeading, &page.cautions},
    };
}

// The possession markers are no text of their own: they stand for who has the ball.
PageBlocks scoreboardBlocks(const ScoreboardTexts& board) {
    return {
        {&board.caption},      {&board.info},     {&board.homeId},
        {&board.homeScore},    {&board.period},   {&board.visitorId},
        {&board.visitorScore}, {&board.teamInfo}, {&board.lastPlay},
    };
}

PageBlocks playerBlocks(const PlayerTexts& texts) {
    return {
        {&texts.caption},
        {&texts.gameStats, &texts.stats},
        {&texts.playsHeading, &texts.plays},
    };
}

}  // namespace kelvo
