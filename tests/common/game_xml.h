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

}  // namespace kelvo::test
