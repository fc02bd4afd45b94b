#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_model.h"
#include "pages/game_snapshot.h"

namespace kelvo {

// The score cards a team's staff post: which card of a game, in which size. The pictures are
// drawn by the PDF's renderer (pdf/score_card.h); this part is plain, so the web server can name
// and ask for cards without linking the renderer.
enum class CardKind { kFinal, kScore, kGoal, kPeriod, kLineup };

struct CardSize {
    int width = 1080;
    int height = 1080;
    friend bool operator==(const CardSize&, const CardSize&) = default;
};

// Square, portrait, story and landscape posts, then the link preview.
inline constexpr std::array<CardSize, 5> kCardSizes = {
    {{1080, 1080}, {1080, 1350}, {1080, 1920}, {1200, 675}, {1200, 630}}};
inline constexpr CardSize kDefaultCardSize{1080, 1080};
inline constexpr CardSize kLinkPreviewSize{1200, 630};
inline constexpr std::array<CardKind, 5> kCardKinds = {
    CardKind::kFinal, CardKind::kScore, CardKind::kGoal, CardKind::kPeriod, CardKind::kLineup};

// "final", "score", "goal", "period", "lineup".
const char* cardKindName(CardKind kind);
std::optional<CardKind> cardKindNamed(std::string_view name);
// "1080x1080"; only the sizes of kCardSizes are read.
std::string cardSizeName(CardSize size);
std::optional<CardSize> cardSizeNamed(std::string_view name);

struct CardRequest {
    CardKind kind = CardKind::kScore;
    CardSize size = kDefaultCardSize;
    // The goal (from 1) of a goal card, the period of a period card; 0: the last one.
    int number = 0;
    int team = kHome;  // whose line-up
    // Each team's colour as "#rrggbb" ([kVisitor], [kHome]); empty: the card's own.
    std::array<std::string, 2> colours;
    // PNG or SVG pictures named by the teams' codes ("HOL.png"); empty: no logos.
    std::string logoFolder;
};

// The goal or period a request with number 0 means, checked against the game; 0 when the game has
// no such card (no goal yet, no period ended, no line-up given, not final).
int cardNumber(const GameSnapshot& snapshot, const CardRequest& request);
bool hasCard(const GameSnapshot& snapshot, const CardRequest& request);

// A card that a moment of the game brings, under the name staff find it by in a cards folder:
// "goal-2-78.png" (the second goal, in the 78th minute; "goal-3-45+2.png" in stoppage time),
// "period-1.png" (the end of the first period), "final.png".
struct MomentCard {
    CardRequest request;
    std::string fileName;
};
std::vector<MomentCard> momentCards(const GameSnapshot& snapshot);
// The cards of every moment so far (each goal, each period ended, the final), for a folder that
// starts in the middle of a game.
std::vector<MomentCard> cardsSoFar(const GameSnapshot& snapshot);

}  // namespace kelvo
