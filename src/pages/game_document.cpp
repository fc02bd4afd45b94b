/*
 * Builds the three title lines of a game document from the model: both teams, date and venue, then
 * each team's goals[0] as its score, as in "Score: A 2, B 3".
 */
#include "pages/game_document.h"

#include "game/text_format.h"

namespace kelvo {

std::vector<std::string> documentTitle(const GameModel& model) {
    const char* visitor = model.team[kVisitor].name.c_str();
    const char* home = model.team[kHome].name.c_str();
    return {
        printfText("%s vs %s", visitor, home),
        printfText("%s at %s", model.venue.date.c_str(), model.venue.location.c_str()),
        printfText("Score: %s %d, %s %d", visitor,
                   static_cast<int>(model.periods[kVisitor].goals[0]), home,
                   static_cast<int>(model.periods[kHome].goals[0])),
    };
}

}  // namespace kelvo
