#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/game_model.h"
#include "game/periods.h"
#include "stats/statistics.h"

namespace kelvo {

// Every text the viewer shows, as composed from the model. Label texts break lines with '\r';
// the lines of the colour-marked lists keep their marker character in front.

struct ScoreboardTexts {
    std::string caption;
    std::string info;
    std::string homeId;
    std::string homeScore;
    std::string period;
    std::string visitorId;
    std::string visitorScore;
    std::string teamInfo;
    std::string lastPlay;
    // The possession markers; every composition empties them.
    std::string visitorHasBall;
    std::string homeHasBall;
};

struct GeneralPageTexts {
    std::string teams;
    std::string general;
    std::string officials;
    std::string notes;
    std::string homeRosterHeading;
    TextLines homeRoster;
    std::string visitorRosterHeading;
    TextLines visitorRoster;
};

struct ScoringPageTexts {
    std::string scoringHeading;
    TextLines scoring;
    std::string cautionsHeading;
    TextLines cautions;
};

struct TeamPageTexts {
    std::string homeName;
    std::string homeStats;
    std::string fields;
    std::string visitorName;
    std::string visitorStats;
    std::string goalsHeading;
    TextLines goals;
    std::string shotsHeading;
    TextLines shots;
    std::string savesHeading;
    TextLines saves;
    std::string cornersHeading;
    TextLines corners;
};

// One team's statistics page (Home stats for team 1, Visitor stats for team 0).
struct StatsPageTexts {
    std::string team;
    std::string playersHeading;
    TextLines players;
    std::string goaliesHeading;
    TextLines goalies;
};

struct PlaysPageTexts {
    std::string playsHeading;
    TextLines plays;
    std::array<bool, 7> periodButtonVisible{};  // btn1st .. btn7th
    std::array<std::string, 7> periodButtonCaptions;
};

struct SummaryPageTexts {
    TextLines lines;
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

// The period's name for periods 1 to 6 ("1st", "2nd", then "3rd" or "OT" as the game's regulation
// periods say); "" otherwise.
std::string periodName(int period, int regulation = kDefaultRegulationPeriods);
// The caption of the period's button (1 to 7).
std::string periodButtonCaption(int period, int regulation);

ScoreboardTexts composeScoreboard(const GameModel& model, std::string_view sourcePath);
GeneralPageTexts sortRostersAndComposeGeneralPage(GameModel& model);
// Fills one team's roster heading and list from the slots in their current order.
void composeRoster(const GameModel& model, int team, GeneralPageTexts& page);
ScoringPageTexts composeScoringPage(GameModel& model);
TeamPageTexts composeTeamPage(const GameModel& model);
void sortAndComposeGoalieList(GameModel& model, int team, StatsPageTexts& page);
void sortAndComposePlayerList(GameModel& model, int team, StatsPageTexts& page);
PlaysPageTexts composePeriodButtons(const GameModel& model, int selectedPeriod);
// Adds the lines of one play-by-play entry: its first line, then its wrapped continuations.
void appendPlayEntryLines(const GameModel& model, const PlayEntry& entry, TextLines& list);
TextLines composePlays(const GameModel& model, int period, std::string& lblPlays);
SummaryPageTexts composeSummaryPage(GameModel& model);

// The pages whose texts change nothing in the model, so that a composition may leave them out.
struct OptionalPages {
    bool scoreboard = true;
    bool team = true;
    bool plays = true;  // the selected period's play-by-play lines
};

// Every text in the viewer's fixed composition order (the sorts and the totals rebuild of the
// box score have their side effects in that order).
ViewerTexts composeViewerTexts(GameModel& model, std::string_view sourcePath, int selectedPeriod);

// The same, leaving out the optional pages not chosen (their texts stay empty); the model ends
// as it does after a whole composition.
ViewerTexts composeViewerTexts(GameModel& model, std::string_view sourcePath, int selectedPeriod,
                               const OptionalPages& chosen);

}  // namespace kelvo
