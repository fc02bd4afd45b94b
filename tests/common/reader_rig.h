#pragma once

// A game reader filling a model, in a fresh current directory that also takes its work copy and
// the game files a test writes.

#include <gtest/gtest.h>

#include "game/game_model.h"
#include "game/game_reader.h"
#include "temp_dir.h"

namespace kelvo::test {

class ReaderRig : public ::testing::Test {
protected:
    TempDir dir;
    ScopedChdir here{dir.path()};
    GameModel model;
    GameReader reader{model, dir.file("1.xml")};
};

}  // namespace kelvo::test
