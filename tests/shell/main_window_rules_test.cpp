#include "main_window_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelvo {
namespace {

TEST(MainWindowRules, FieldsLoseOuterBlanksAndControlCharacters) {
    struct Case {
        const char* text;
        const char* trimmed;
    } const cases[] = {
        {"", ""},
        {"   ", ""},
        {"  /games/g.xml \t\r\n", "/games/g.xml"},
        {"\x01@lookup.txt\x1f", "@lookup.txt"},
        {"\x7f/games/g.xml\x7f\x7f", "/games/g.xml"},
        {"a b", "a b"},
        {"caf\xc3\xa9 ", "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trimField(c.text), c.trimmed);
    }
}

TEST(MainWindowRules, NextRunNumberConvertsLikeTheStandardDecimalConversion) {
    struct Case {
        const char* stored;
        const char* next;
    } const cases[] = {
        {"1", "2"},      {"17", "18"}, {"  41", "42"}, {"+9", "10"}, {"-3", "-2"},
        {"12abc", "13"}, {"abc", "1"}, {"", "1"},      {"x12", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(nextRunNumber(c.stored), c.next);
    }
}

TEST(MainWindowRules, BrowseStartsInTheFolderOfTheFieldsText) {
    struct Case {
        const char* text;
        const char* folder;
    } const cases[] = {
        {"//server/share/games/g.xml", "//server/share/games/"},
        {"//server", "//server"},
        {"//", "//"},
        {"/home/stats/g.xml", "/home/stats/"},
        {"/g.xml", "/g.xml"},
        {"g.xml", "g.xml"},
        {"", ""},
        {"http://scores.example/live/g.xml", "http://scores.example/live/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(browseInitialFolder(c.text), c.folder);
    }
}

TEST(MainWindowRules, OnlyLowerCaseHttpIsAnAddress) {
    EXPECT_TRUE(isHttpAddress("http://scores.example/s.xml"));
    EXPECT_TRUE(isHttpAddress("https://scores.example/s.xml"));
    EXPECT_FALSE(isHttpAddress("HTTP://scores.example/s.xml"));
    EXPECT_FALSE(isHttpAddress("Http://scores.example/s.xml"));
    EXPECT_FALSE(isHttpAddress("htt"));
    EXPECT_FALSE(isHttpAddress(" http://scores.example/s.xml"));
}

class LookupFile : public testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("kelvo-lookup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "current.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }

    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(LookupFile, TheFirstLineNamesTheGameUnlessItIsXml) {
    struct Case {
        const char* content;
        const char* gameFile;  // nullptr: the lookup file itself
    } const cases[] = {
        {"/share/live/g.xml\n", "/share/live/g.xml"},
        {"/share/live/g.xml\r\nsecond line\r\n", "/share/live/g.xml"},
        {"/share/live/g.xml", "/share/live/g.xml"},
        {"  spaced name.xml  \n", "  spaced name.xml  "},
        {"<?xml version=\"1.0\"?>\n<sogame></sogame>\n", nullptr},
        {"<sogame>", nullptr},
        {"\n/share/live/g.xml\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        write(c.content);
        const LookupResult result = resolveLookupFile(path_);
        EXPECT_EQ(result.status, LookupResult::Resolved);
        EXPECT_EQ(result.gameFile, c.gameFile ? c.gameFile : path_);
    }
}

TEST_F(LookupFile, MissingAndEmptyFilesNameNoGame) {
    EXPECT_EQ(resolveLookupFile(path_).status, LookupResult::Missing);
    write("");
    EXPECT_EQ(resolveLookupFile(path_).status, LookupResult::Empty);
}

}  // namespace
}  // namespace kelvo
