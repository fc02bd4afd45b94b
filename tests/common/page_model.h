#pragma once

// Game models set up by hand, as a load would leave them, for the page and statistics tests.

#include <memory>
#include <string>
#include <string_view>

#include "game/game_model.h"

namespace kelvo::pagetest {

// A reset model with empty play-by-play, as a load leaves it before reading any element.
inline std::unique_ptr<GameModel> resetModel() {
    auto model = std::make_unique<GameModel>();
    model->reset();
    model->clearPlays();
    return model;
}

inline void setTeam(GameModel& model, int team, std::string_view id, std::string_view name) {
    model.team[team].id = id;
    model.team[team].name = name;
}

inline StatLine& setPlayer(GameModel& model, int team, int slot, std::string_view uni,
                           std::string_view name) {
    StatLine& line = model.players[team][slot];
    line.uni = uni;
    line.name = name;
    return line;
}

// Adds an entry to a period's plays, with its line when text is given.
inline PlayEntry& addPlay(GameModel& model, int period, char kind, int vh,
                          const char* text = nullptr, bool highlight = false) {
    PlayEntry entry;
    entry.kind = kind;
    entry.vh = vh;
    entry.highlight = highlight;
    if (text != nullptr) {
        entry.line = static_cast<int32_t>(model.playLines.count());
        model.playLines.addText(text);
    }
    return model.periodPlays[period].emplace_back(entry);
}

}  // namespace kelvo::pagetest
