// A game that loads complete is composed into every page and opens the player window, as the
// viewer does after each reload.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_files.h"
#include "pages/player_texts.h"
#include "pages/viewer_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static kelvo::fuzz::FuzzReaders viewer;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = viewer.files.write(bytes);
    if (!viewer.game.loadGame(path)) return 0;
    // The same bytes serve as both teams' season and career files, so names pair up.
    viewer.season.readSeasonFile(0, path);
    viewer.career.readCareerFile(1, path);
    const int period = size > 0 ? data[0] % 9 : 1;
    const kelvo::ViewerTexts texts =
        kelvo::composeViewerTexts(*viewer.model, viewer.game.sourcePath(), period);
    kelvo::PlayerWindowState state;
    for (int team = 0; team < 2; ++team) {
        for (const char* uni : {"9", "00", "TM", ""}) {
            kelvo::composePlayer(*viewer.model, viewer.season, viewer.career, state, team, uni);
        }
        for (const std::string& line : texts.general.visitorRoster) {
            kelvo::composePlayerFromLine(*viewer.model, viewer.season, viewer.career, state, team,
                                         line);
        }
    }
    return 0;
}
