// libFuzzer target: the season and career readers over any bytes, then the player texts built from
// whatever lines they stored (figures of any size reach the rates, averages and formats).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "pages/player_texts.h"
#include "stats/career_reader.h"
#include "stats/season_reader.h"

namespace {

struct Readers {
    kelvo::GameModel model;
    kelvo::SeasonReader season;
    kelvo::CareerReader career;
    Readers() { model.reset(); }
};

void composeFor(Readers& r, const kelvo::StatLine& stored) {
    kelvo::StatLine game = stored;  // the same name, so both lines are found
    game.uni = "9";
    kelvo::PlayerTexts texts;
    kelvo::composePlayerStats(r.model, r.season, r.career, kelvo::kVisitor, game, texts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Readers* readers = new Readers;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readers->season.readSeasonText(kelvo::kVisitor, text);
    readers->career.readCareerText(kelvo::kVisitor, text);
    const auto& players = readers->season.seasonPlayers(kelvo::kVisitor);
    for (std::size_t i = 0; i < players.count() && i < 16; ++i) composeFor(*readers, players[i]);
    const auto& rows = readers->career.careerTotals(kelvo::kVisitor);
    for (std::size_t i = 0; i < rows.count() && i < 16; ++i) composeFor(*readers, rows[i].line);
    return 0;
}
