#pragma once

#include <string>

namespace kelvo::test {

// A small game file written from its parts, for the game state and moments tests.
struct GameXml {
    std::string gameId = "GST-HST-1";
    std::string homeName = "Hosts";
    int prds = 2;
    int minutes = 45;
    std::string status = R"(period="1" clock="00:00")";
    int visitorScore = 0;
    int homeScore = 0;
    std::string scores;     // <score> elements
    std::string penalties;  // <pen> elements
    std::string plays;      // <period> elements

    std::string text() const {
        return "<sogame>\n<venue gameid=\"" + gameId +
               "\" visid=\"GST\" visname=\"Guests\" homeid=\"HST\" homename=\"" + homeName +
               "\">\n<rules prds=\"" + std::to_string(prds) + "\" minutes=\"" +
               std::to_string(minutes) + "\"/>\n</venue>\n<status " + status + "/>\n" +
               "<team vh=\"V\" id=\"GST\" name=\"Guests\"><linescore score=\"" +
               std::to_string(visitorScore) +
               "\"/>\n<player uni=\"4\" name=\"Jane Doe\"></player>\n</team>\n"
               "<team vh=\"H\" id=\"HST\" name=\"" +
               homeName + "\"><linescore score=\"" + std::to_string(homeScore) +
               "\"/>\n<player uni=\"9\" name=\"Ann Lee\"></player>\n"
               "<player uni=\"7\" name=\"Bo Ray\"></player>\n</team>\n<scores>" +
               scores + "</scores>\n<penalties>" + penalties + "</penalties>\n<plays>" + plays +
               "</plays>\n</sogame>\n";
    }
};

// <period number="n"> holding plays written as "clock action" pairs.
inline std::string periodXml(int number,
                             std::initializer_list<std::pair<const char*, const char*>> plays) {
    std::string text = "<period number=\"" + std::to_string(number) + "\">";
    for (const auto& [clock, action] : plays)
        text += std::string("<play clock=\"") + clock + "\" action=\"" + action + "\" text=\"" +
                action + "\"></play>";
    return text + "</period>\n";
}

inline constexpr const char* kHomeGoalByLee =
    R"(<score vh="H" prd="2" time="67:12" name="Ann Lee" assist1="Bo Ray"></score>)";
inline constexpr const char* kVisitorGoalByDoe =
    R"(<score vh="V" prd="2" time="70:05" name="Jane Doe"></score>)";

// A game in its second half at this clock, without goals.
inline GameXml secondHalf(const char* clock) {
    GameXml game;
    game.status = std::string(R"(period="2" clock=")") + clock + "\"";
    game.plays = periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
                 periodXml(2, {{"45:00", "START"}});
    return game;
}

// A game in its second half at 71:00 with these goals and this score.
inline GameXml secondHalfWith(std::string scores, int visitor, int home) {
    GameXml game = secondHalf("71:00");
    game.scores = std::move(scores);
    game.visitorScore = visitor;
    game.homeScore = home;
    return game;
}

}  // namespace kelvo::test
