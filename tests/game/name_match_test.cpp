/*
 * Checks nameMatchKey, which turns a player name written in any of the forms the files use into
 * one key, so names can be compared. The key is upper case, surname first, then a comma and the
 * given names, padded or cut to twenty characters. That is how "Ann Lee", "LEE,ANN" and "Lee, Ann
 * " all reach the same key.
 */
#include "game/name_match.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(NameMatchKey, Cases) {
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"Ann Lee", "LEE,ANN             "},
        {"LEE,ANN", "LEE,ANN             "},
        {"Lee, Ann  ", "LEE,ANN             "},
        {"ann  lee", "LEE,ANN             "},
        {"Mary Ann Lee", "ANN LEE,MARY        "},
        {"J.LEE", "LEE,J               "},
        {"J. Lee", "LEE,J               "},
        {"J.R. Smith", "R. SMITH,J          "},
        {"Smith, J.R.", "SMITH,JR            "},
        {"Cher", "CHER                "},
        {"Lee,", "LEE                 "},
        {",Ann", ",ANN                "},
        {"Lee, .", "LEE                 "},
        {"", "                    "},
        {"   ", "                    "},
        {"Alexandrina Wolfeschlegelstein", "WOLFESCHLEGELSTEIN,A"},
        {"Jos\xE9 Ruiz", "RUIZ,JOS\xE9           "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nameMatchKey(c.name), c.key);
    }
}

}  // namespace
}  // namespace kelvo
