#include <gtest/gtest.h>

#include <string>

#include "feeds/feeds.h"
#include "feeds/match_centre_json.h"
#include "load_snapshot.h"

namespace kelvo {
namespace {

using test::loadSnapshot;

// The game document's member, as the standalone document holds it: {"name":VALUE}.
std::string memberOf(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = json.find(key);
    if (at == std::string::npos) return {};
    // Both members come last in the game document, lineups before timeline.
    const std::size_t end = name == "lineups" ? json.find(",\"timeline\":", at) : json.size() - 1;
    return "{" + json.substr(at, end - at) + "}";
}

const struct {
    const char* file;
    const char* lineups;  // a part of the line-ups document
    const char* vmix;     // the starters as the vMix data source lists them
} kFiles[] = {
    {"/lineups_marked.xml", R"("side":"V","given":true,"startersFrom":"marked")",
     R"([{"Team":"HOM","Number":"1","Name":"Ona Reyes","Position":"GK"},)"
     R"({"Team":"HOM","Number":"4","Name":"Lotte Brandt","Position":"DF"},)"
     R"({"Team":"HOM","Number":"7","Name":"Kim Hale","Position":"MF"},)"
     R"({"Team":"HOM","Number":"10","Name":"Ivy Marsh","Position":"FW"},)"
     R"({"Team":"AWY","Number":"1","Name":"Pia Dorn","Position":"GK"},)"
     R"({"Team":"AWY","Number":"3","Name":"Eli Kerr","Position":"DF"},)"
     R"({"Team":"AWY","Number":"5","Name":"Lia Santos","Position":"MF"},)"
     R"({"Team":"AWY","Number":"9","Name":"Tara Obi","Position":"FW"}])"},
    // Starters from each team's first line-up play; one the roster lacks (#22) is kept.
    {"/lineups_from_plays.xml", R"("side":"H","given":true,"startersFrom":"lineupPlay")",
     R"([{"Team":"HOM","Number":"1","Name":"Ona Reyes","Position":"GK"},)"
     R"({"Team":"HOM","Number":"4","Name":"Lotte Brandt","Position":""},)"
     R"({"Team":"HOM","Number":"7","Name":"Kim Hale","Position":""},)"
     R"({"Team":"AWY","Number":"1","Name":"Pia Dorn","Position":"GK"},)"
     R"({"Team":"AWY","Number":"3","Name":"Eli Kerr","Position":""},)"
     R"({"Team":"AWY","Number":"8","Name":"Una Bird","Position":""},)"
     R"({"Team":"AWY","Number":"22","Name":"Amy Ghost","Position":""}])"},
    // Neither marks nor line-up plays: no row is guessed.
    {"/lineups_not_given.xml",
     R"("side":"V","given":false,"startersFrom":"notGiven","starters":[])", "[]"},
};

TEST(MatchCentreFeeds, TheDocumentsAreTheGameDocumentsMembers) {
    for (const auto& c : kFiles) {
        SCOPED_TRACE(c.file);
        const SnapshotPtr game = loadSnapshot(std::string(KELVO_TEST_DATA) + c.file);
        ASSERT_TRUE(game);
        const std::string whole = gameJson(game->model, game->facts, game->lineups, game->timeline);
        EXPECT_EQ(lineupsJson(*game), memberOf(whole, "lineups"));
        EXPECT_EQ(timelineJson(*game), memberOf(whole, "timeline"));
        EXPECT_NE(lineupsJson(*game).find(c.lineups), std::string::npos);
        EXPECT_EQ(vmixLineupJson(*game), c.vmix);
    }
}

}  // namespace
}  // namespace kelvo
