#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game_model.h"
#include "statistics.h"

namespace kelvo {

// Every text the viewer shows, as composed from the model. Label texts break lines with '\r';
// the lines of the colour-marked lists keep their marker character in front.

struct ScoreboardTexts {
    std::string caption;
    std::string lblInfo;
    std::string lblBoardHomeid;
    std::string lblBoardHscore;
    std::string lblBoardPrd;
    std::string lblBoardVisid;
    std::string lblBoardVscore;
    std::string lblBoardTmInfo;
    std::string lblBoardLastPlay;
    // The possession markers; every composition empties them.
    std::string lblBoardVhasball;
    std::string lblBoardHhasball;
};

struct GeneralPageTexts {
    std::string lblSummaryTeams;
    std::string lblSummaryGeneral;
    std::string lblSummaryOfficials;
    std::string lblSummaryNotes;
    std::string lblSummaryHroster;
    TextLines lbHroster;
    std::string lblSummaryVroster;
    TextLines lbVroster;
};

struct ScoringPageTexts {
    std::string lblScoringSummary;
    TextLines lbScoringSummary;
    std::string lblCautions;
    TextLines lbCautions;
};

struct TeamPageTexts {
    std::string lblTeamH;
    std::string lblTeamHstats;
    std::string lblTeamFields;
    std::string lblTeamV;
    std::string lblTeamVstats;
    std::string lblTeamGoals;
    TextLines lbTeamGoals;
    std::string lblTeamShots;
    TextLines lbTeamShots;
    std::string lblTeamSvs;
    TextLines lbTeamSvs;
    std::string lblTeamCks;
    TextLines lbTeamCks;
};

// One team's statistics page (Home stats for team 1, Visitor stats for team 0).
struct StatsPageTexts {
    std::string lblStatsTeam;
    std::string lblStatsStats;
    TextLines lbStatsStats;
    std::string lblStatsGoalie;
    TextLines lbStatsGoalie;
};

struct PlaysPageTexts {
    std::string lblPlays;
    TextLines lbPlays;
    std::array<bool, 7> periodButtonVisible{};  // btn1st .. btn7th
};

struct SummaryPageTexts {
    TextLines memoStatsSummary;
};

struct ViewerTexts {
    ScoreboardTexts board;
    GeneralPageTexts general;
    ScoringPageTexts scoring;
    TeamPageTexts team;
    std::array<StatsPageTexts, 2> stats;  // [kVisitor], [kHome]
    PlaysPageTexts plays;
    SummaryPageTexts summary;
};

// The captions of btn1st .. btn7th, set at every opening.
inline constexpr std::array<const char*, 7> kPeriodButtonCaptions = {"1st", "2nd", "OT", "OT2",
                                                                     "OT3", "OT4", "OT5"};

// "1st", "2nd", "OT", "OT2", "OT3", "OT4" for periods 1 to 6; "" otherwise.
std::string periodName(int period);

ScoreboardTexts ComposeScoreboard(const GameModel& model, std::string_view sourcePath);
GeneralPageTexts ComposeGeneralPage(GameModel& model);
// Fills one team's roster heading and list from the slots in their current order.
void ComposeRoster(const GameModel& model, int team, GeneralPageTexts& page);
ScoringPageTexts ComposeScoringPage(GameModel& model);
TeamPageTexts ComposeTeamPage(const GameModel& model);
void ComposeGoalieList(GameModel& model, int team, StatsPageTexts& page);
void ComposePlayerList(GameModel& model, int team, StatsPageTexts& page);
PlaysPageTexts ComposePeriodButtons(const GameModel& model, int selectedPeriod);
// Adds the lines of one play-by-play entry: its first line, then its wrapped continuations.
void appendPlayEntryLines(const GameModel& model, const PlayEntry& entry, TextLines& list);
TextLines ComposePlays(const GameModel& model, int period, std::string& lblPlays);
SummaryPageTexts ComposeSummaryPage(GameModel& model);

// Every text in the viewer's fixed composition order (the sorts and the totals rebuild of the
// box score have their side effects in that order).
ViewerTexts composeViewerTexts(GameModel& model, std::string_view sourcePath, int selectedPeriod);

}  // namespace kelvo
