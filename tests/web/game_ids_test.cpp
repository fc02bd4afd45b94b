/*
 * Tests how game ids are derived from game file locations. plainGameId turns a path or URL into a
 * lowercase, hyphenated id. gameIdOf gives an id that depends on the name alone: a name whose
 * plain id doesn't reproduce it exactly gets a suffix after "--". A GameIds set hands out ids that
 * are unique within the set and don't depend on the order names are added; remove frees an id.
 * isGameId says whether a text may be used as an id.
 */
#include "web/game_ids.h"

#include <gtest/gtest.h>

namespace kelvo::web {
namespace {

TEST(GameIdsTest, PlainIdsFromLocations) {
    const struct {
        const char* location;
        const char* id;
    } cases[] = {
        {"games/cup-final.xml", "cup-final"},
        {"/srv/games/Cup Final.XML", "cup-final"},
        {"C:\\Stats\\GAME_07.xml", "game-07"},
        {"http://stats.example.org/live/m12.xml?x=1", "m12"},
        {"@live.txt", "live-txt"},
        {"--odd--name--.xml", "odd-name"},
        {"Zo\xc3\xab.xml", "zo"},
        {"!!!.xml", "game"},
        {".xml", "game"},
    };
    // Directories are dropped for both separators, and so are a URL's query and a ".xml" extension
    // in any case. The rest is lowercased. Spaces, underscores and other characters become single
    // hyphens, trimmed at both ends. A name left with nothing gives "game".
    for (const auto& c : cases) EXPECT_EQ(plainGameId(c.location), c.id) << c.location;
    const std::string longName(200, 'a');
    // Even a 200-letter name is cut to at most kMaxGameId characters.
    EXPECT_LE(plainGameId(longName + ".xml").size(), kMaxGameId);
}

TEST(GameIdsTest, IdsAreUniqueAndDoNotDependOnOrder) {
    const std::vector<std::string> names = {"Cup Final.xml", "cup-final.xml", "cup_final.xml",
                                            "semi.xml"};
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    // Adding the names in reverse order must give each name the same id, once the result is
    // reversed back.
    const std::vector<std::string> ids = GameIds().addAll(names);
    std::vector<std::string> idsReversed = GameIds().addAll(reversed);
    std::reverse(idsReversed.begin(), idsReversed.end());
    EXPECT_EQ(ids, idsReversed);
    // "cup-final.xml" keeps the plain id. "Cup Final.xml" and "cup_final.xml" share that plain id
    // but get different ids from each other.
    EXPECT_EQ(ids[1], "cup-final");
    EXPECT_EQ(ids[3], "semi");
    EXPECT_NE(ids[0], ids[2]);
    for (const std::string& id : ids) {
        EXPECT_TRUE(isGameId(id)) << id;
        EXPECT_TRUE(id.starts_with("cup-final") || id == "semi") << id;
    }
}

TEST(GameIdsTest, ALaterGameNeverTakesAnIdInUse) {
    GameIds ids;
    EXPECT_EQ(ids.add("a.xml"), "a");
    const std::string second = ids.add("A.xml");
    EXPECT_NE(second, "a");
    // Adding names one at a time gives the same ids as adding them together.
    EXPECT_EQ(second, GameIds().addAll({"a.xml", "A.xml"})[1]);
}

// An id comes from the name alone: it is the same whatever other files there are, and no other
// name, however chosen, gives it.
TEST(GameIdsTest, AnIdIsTheNamesAloneAndNoOtherNameTakesIt) {
    const std::string cupFinal = gameIdOf("Cup Final.xml");
    EXPECT_TRUE(cupFinal.starts_with("cup-final--")) << cupFinal;
    EXPECT_EQ(GameIds().add("Cup Final.xml"), cupFinal);
    // The plain id goes to the name that reproduces it exactly, whichever comes first. The other
    // name keeps its own suffixed id.
    EXPECT_EQ(GameIds().addAll({"cup-final.xml", "Cup Final.xml"}),
              (std::vector<std::string>{"cup-final", cupFinal}));
    EXPECT_EQ(GameIds().addAll({"Cup Final.xml", "cup-final.xml"}),
              (std::vector<std::string>{cupFinal, "cup-final"}));
    // A file named after that id has its own.
    EXPECT_NE(gameIdOf(cupFinal + ".xml"), cupFinal);
    const struct {
        const char* location;
        const char* id;
    } cases[] = {
        {"/srv/games/semi.xml", "semi"},       {"http://stats.example.org/live/m12.xml?x=1", "m12"},
        {"D\xfcsseldorf.xml", "d-sseldorf--"}, {"cup-final.XML", "cup-final--"},
        {"@live.txt", "live-txt--"},
    };
    for (const auto& c : cases) {
        const std::string id = gameIdOf(c.location);
        // An expected id ending in "--" is checked only as a prefix, since the text after it isn't
        // spelled out here. A non-ASCII byte becomes a hyphen, as in "d-sseldorf".
        EXPECT_TRUE(id == c.id || (std::string_view(c.id).ends_with("--") && id.starts_with(c.id)))
            << c.location << " " << id;
        EXPECT_TRUE(isGameId(id)) << id;
    }
    EXPECT_LE(gameIdOf(std::string(200, 'A') + ".xml").size(), kMaxGameId);
}

TEST(GameIdsTest, AnIdGivenBackMayBeTakenAgain) {
    GameIds ids;
    EXPECT_EQ(ids.add("a.xml"), "a");
    ids.remove("a");
    EXPECT_EQ(ids.add("a.xml"), "a");
}

TEST(GameIdsTest, WhatMayBeAnId) {
    // Lowercase letters, digits and hyphens only. Empty text, capitals, slashes, dots and percent
    // signs are refused.
    EXPECT_TRUE(isGameId("cup-final-2"));
    for (const char* text : {"", "Cup", "a/b", "a.b", "%2e%2e"})
        EXPECT_FALSE(isGameId(text)) << text;
    EXPECT_FALSE(isGameId(std::string(kMaxGameId + 1, 'a')));
}

}  // namespace
}  // namespace kelvo::web
