// Inputs that once made the readers misbehave under the sanitizers. Each must load without harm.

#include <gtest/gtest.h>

#include <string>

#include "game/game_reader.h"
#include "game/text_utils.h"
#include "reader_rig.h"

namespace kelvo {
namespace {

struct FuzzCase {
    const char* name;
    const char* input;
};

const FuzzCase kCases[] = {
    // An attribute written without a value hands over a value with no data at all.
    {"player uniform without a value", "<team vh=\"V\"><player uni>"},
    {"self-closing player without values", "<sogame><team vh=\"H\"><player uni name />"},
};

using FuzzRegressionTest = test::ReaderRig;

TEST_F(FuzzRegressionTest, InputsLoadWithoutHarm) {
    for (const FuzzCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(reader.loadGame(dir.write("fuzz.xml", c.input)));
        EXPECT_TRUE(isBlank(model.players[0][0].uni.view()) &&
                    isBlank(model.players[1][0].uni.view()));
    }
}

}  // namespace
}  // namespace kelvo
